#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace quaderon {

// Lower-cases the ASCII letters; other bytes stay as they are (names are compared, never opened, this way).
inline std::string LowerCase(std::string_view text)
{
    std::string out(text);
    for (char& ch : out)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

} // namespace quaderon
