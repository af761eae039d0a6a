#pragma once

#include <filesystem>

namespace testsupport {

// Where the project's sources are, for tests that read files of the tree (test data, the code
// itself). Built into one file of the test support only, so that no other compile command names the
// folder the tree was checked out to (a compiler cache then serves any checkout).
class SourceTree {
public:
    static std::filesystem::path directory();
    // tests/data: the answers, model fixtures and fuzz seeds.
    static std::filesystem::path testData() { return directory() / "tests" / "data"; }
};

}
