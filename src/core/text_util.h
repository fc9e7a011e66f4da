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

// One of the eight step letters: l, u, r, d for a walk, upper case for a push.
inline bool IsStepLetter(char letter)
{
    switch (letter) {
    case 'l':
    case 'u':
    case 'r':
    case 'd':
    case 'L':
    case 'U':
    case 'R':
    case 'D': return true;
    default: return false;
    }
}

} // namespace quaderon
