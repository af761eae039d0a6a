/*
 * Returns the source root that the build supplies as KAXOLIN_SOURCE_DIR.
 */
#include "tests/support/SourceTree.h"

namespace testsupport {

std::filesystem::path SourceTree::directory()
{
    return KAXOLIN_SOURCE_DIR;
}

}
