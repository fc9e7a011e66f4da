// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include <dlfcn.h>

namespace quaderon {

// A system library opened when it is first needed rather than by the loader at start (the music's
// synthesizer, the mail's transfer library: most games never use them), with its functions looked up by
// name. It stays open to the end of the program.
class SharedLibrary {
public:
    // The first of `names` (sonames, most wanted first) that opens.
    explicit SharedLibrary(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            if ((handle_ = ::dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr)
                break;
    }
    explicit SharedLibrary(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            if ((handle_ = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL)) != nullptr)
                break;
    }
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool Loaded() const { return handle_ != nullptr; }

    // Points `function` at the library's function `name`; a missing one clears `complete`.
    template <typename Function> void Find(Function& function, const char* name, bool& complete) const
    {
        void* address = handle_ ? ::dlsym(handle_, name) : nullptr;
        static_assert(sizeof(address) == sizeof(function));
        std::memcpy(&function, &address, sizeof(function));
        complete = complete && address != nullptr;
    }

private:
    void* handle_ = nullptr;
};

} // namespace quaderon
