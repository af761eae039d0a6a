/*
 * Writes an error as text: domain, code, then any quoted message.
 */
#include "kit/base/Error.h"

namespace kit {

std::string toString(const Error& e)
{
    std::string s = e.domain + " " + std::to_string(e.code);
    if (e.message)
        s += " \"" + *e.message + "\"";
    return s;
}

}
