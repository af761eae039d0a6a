#pragma once

#include "kit/base/Bytes.h"
#include "kit/base/Result.h"

#include <filesystem>
#include <string_view>

namespace kit {

// Writes the whole file through a temporary file in the same folder and a rename, so readers see
// the old content or the new, never a part. `mode` is the new file's permission bits.
Result<void> writeFileAtomically(const std::filesystem::path&, const Bytes& contents, unsigned mode = 0600);
Result<Bytes> readFile(const std::filesystem::path&);

// True for a file name made from outside data that is safe to use as one path component:
// 1 to 128 characters of letters, digits, "_", "-" and ".", not starting with "." .
bool isSafeFileName(std::string_view name);

}
