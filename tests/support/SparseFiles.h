#pragma once

#include "kit/base/Bytes.h"

#include <cstdint>
#include <filesystem>

namespace testsupport {

// Makes `path` (and its folder) a file of `length` bytes that begins with `start` and is a hole after
// it: gigabytes cost no disk, only a reader that reads them. False when it cannot be made.
bool plantSparseFile(const std::filesystem::path&, uint64_t length, const kit::Bytes& start = {});
// The bytes this process has read through read() and its kind so far (rchar of /proc/self/io): a
// test of "not read" compares it before and after.
uint64_t bytesReadSoFar();

}
