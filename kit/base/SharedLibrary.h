#pragma once

#include <string>

namespace kit {

// A shared library opened when it is first needed rather than linked into every start, and the
// functions looked up in it. Never closed: what it made may outlive whoever opened it.
class SharedLibrary {
public:
    // Opens the library by its file name ("libsecret-1.so.0"); check isOpen().
    explicit SharedLibrary(const char* fileName);

    bool isOpen() const { return m_handle != nullptr; }
    // Why the library or the last function looked up could not be found; empty when both were.
    const std::string& error() const { return m_error; }

    // Sets `function` to the library's function of that name, typed as the caller declared it;
    // false (and `function` null) when the library is not open or has no such function.
    template<typename Function>
    bool resolve(Function& function, const char* name)
    {
        function = reinterpret_cast<Function>(symbol(name));
        return function != nullptr;
    }

private:
    void* symbol(const char* name);

    void* m_handle = nullptr;
    std::string m_error;
};

}
