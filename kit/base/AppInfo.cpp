/*
 * Returns two strings fixed by build macros, or empty strings where undefined.
 */
#include "kit/base/AppInfo.h"

namespace kit {

std::string AppInfo::name()
{
#ifdef KAXOLIN_APP_NAME
    return KAXOLIN_APP_NAME;
#else
    return {};
#endif
}

std::string AppInfo::shortVersion()
{
#ifdef KAXOLIN_VERSION
    return KAXOLIN_VERSION;
#else
    return {};
#endif
}

}
