/*
 * Makes large test files cheaply by extending a short one, and reads the kernel's count of bytes
 * this process has read.
 */
#include "tests/support/SparseFiles.h"

#include <fcntl.h>
#include <fstream>
#include <string>
#include <unistd.h>

namespace testsupport {

bool plantSparseFile(const std::filesystem::path& path, uint64_t length, const kit::Bytes& start)
{
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // A short write counts as failure. ftruncate then fixes the size: 4 starting bytes and a
    // length of 1000 leave 996 bytes of hole.
    bool made = ::write(fd, start.data(), start.size()) == static_cast<ssize_t>(start.size())
        && ::ftruncate(fd, static_cast<off_t>(length)) == 0;
    // Closes first, so the descriptor is released even when `made` is false.
    return ::close(fd) == 0 && made;
}

uint64_t bytesReadSoFar()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value) {
        if (key == "rchar:")
            return value;
    }
    return 0;
}

}
