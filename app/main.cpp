#include "kit/base/Localization.h"

#include <cstdio>

int main()
{
    std::printf("kaxolin %s: the platform base is built; the app's screens come next.\n", KAXOLIN_VERSION);
    return 0;
}
