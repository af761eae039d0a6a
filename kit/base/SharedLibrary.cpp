/*
 * Opens a library with dlopen and looks symbols up in it, keeping the reason for a failure as
 * text.
 */
#include "kit/base/SharedLibrary.h"

#include <dlfcn.h>

namespace kit {

SharedLibrary::SharedLibrary(const char* fileName)
    : m_handle(::dlopen(fileName, RTLD_NOW | RTLD_LOCAL))
{
    if (!m_handle)
        m_error = ::dlerror();
}

void* SharedLibrary::symbol(const char* name)
{
    if (!m_handle)
        return nullptr;
    ::dlerror();
    void* found = ::dlsym(m_handle, name);
    if (!found) {
        // A symbol can exist with a null address; dlerror then has nothing to report.
        const char* reason = ::dlerror();
        m_error = reason ? reason : std::string("no ") + name;
    }
    return found;
}

}
