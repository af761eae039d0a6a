#pragma once

#include "kit/base/Bytes.h"
#include "kit/base/Json.h"
#include "kit/base/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

// Errors of these functions are in this domain, with the system's errno as the code (ENOENT for a
// file that does not exist, EISDIR for a folder, ...).
inline constexpr const char* FileErrorDomain = "kit.file";

// Whether a file written is flushed to the disk before it takes its name.
enum class FileSync {
    // A crash leaves the old content or the new (for what must not be lost).
    Flush,
    // Sooner, but a crash may leave the new name on a damaged file (for caches that check what
    // they read).
    Skip,
};
// Writes the whole file through a temporary file in the same folder and a rename, so readers see
// the old content or the new, never a part. `mode` is the new file's permission bits. A symbolic
// link at `path` is replaced, never followed.
Result<void> writeFileAtomically(const std::filesystem::path&, const Bytes& contents, unsigned mode = 0600, FileSync = FileSync::Flush);
// The most a file of the app's stores (settings, a user's settings, secret items) may hold: far
// more than they ever keep, so a longer file is something else (a damaged disk, a planted file)
// and is not read.
inline constexpr uint64_t StoreFileLimit = 1 << 20;

// The whole file. Anything that cannot be read as a file (missing, a folder, a FIFO or another
// file that is not a regular one, no permission, an I/O error) is an error, never an exception; the
// file is read with plain open/read, and a FIFO at the path is never waited on.
Result<Bytes> readFile(const std::filesystem::path&);
// A store's or a cache's file: as readFile, but a file longer than `maximumLength` (as the opened
// file's fstat tells) is an error (EFBIG) before any of it is read, and so is one that grows past
// it while it is read.
Result<Bytes> readStoreFile(const std::filesystem::path&, uint64_t maximumLength = StoreFileLimit);
// A settings file: the whole file read as JSON that holds an object. An error for a file that
// cannot be read, is no JSON or holds something else.
Result<Json> readJsonObjectFile(const std::filesystem::path&);
// The whole file when it is a regular file owned by this user, reached without following a
// symbolic link at `path`; the permission bits of group and others are cleared first (through the
// open descriptor, so no other file can be swapped in between). For files holding secrets: a file
// longer than StoreFileLimit is an error (EFBIG), and none of it is read.
Result<Bytes> readPrivateFile(const std::filesystem::path&);
// Moves a store's file that is not to be read or replaced (one too long to read) to a free name in
// the same folder, "<name>.<reason>" or else "<name>.<reason>-2" ... "-99", never replacing
// anything there; the name it has then. An error when it cannot be moved, so it is still where
// it was.
Result<std::filesystem::path> setFileAside(const std::filesystem::path&, std::string_view reason);
// A store's file that is not to be read or replaced, after setTooLargeFileAside or
// setDamagedFileAside: where it is now (none when it could not be moved, so it is still where it
// was) and what was said about it on stderr (empty when nothing was).
struct FileSetAside {
    std::optional<std::filesystem::path> aside;
    std::string message;
};
// Sets a store's file too long to read (readStoreFile's or readPrivateFile's EFBIG) aside as
// "<name>.too-large" (setFileAside) and says so on stderr: "the <what> file <path> is too long to
// read; it is kept as <aside> and <startsAnew>" (once: the next read finds no file there). One that
// cannot be moved: "...; it is kept, and <whileKept>", or nothing said when `whileKept` is empty.
FileSetAside setTooLargeFileAside(const std::filesystem::path&, std::string_view what, std::string_view startsAnew, std::string_view whileKept);
// The same for a store's file that was read and is damaged (not what the store writes): set aside
// as "<name>.damaged", "the <what> file <path> is damaged; it is kept as <aside> and <startsAnew>",
// so that the store's next write loses nothing of it.
FileSetAside setDamagedFileAside(const std::filesystem::path&, std::string_view what, std::string_view startsAnew, std::string_view whileKept);
// Says on stderr that a store's file is there but cannot be read (a folder in its place, no
// permission, an I/O error, a FIFO or a device: `error`, as readStoreFile gives it), so the store
// keeps it as it is: "the <what> file <path> cannot be read (<reason>); it is kept, and
// <whileKept>". Said once a run for a file and reason, however often the store opens it (a user's
// settings are opened at every sign-in). What was said (empty when it had been said before).
std::string reportUnreadableFile(const std::filesystem::path&, const Error& error, std::string_view what, std::string_view whileKept);

// The bytes of the regular files in `folder` whose names `counts` takes (a cache's own files); 0
// for a folder that cannot be read.
uint64_t folderBytes(const std::filesystem::path& folder, const std::function<bool(const std::string& name)>& counts);
// Bounds a cache's files (the regular files in `folder` whose names `counts` takes) to `byteLimit`
// bytes: removes the least recently used first (the oldest modification time; a cache renews it
// when it reads a file) until the rest fit. The bytes of those left.
uint64_t trimFolder(const std::filesystem::path& folder, uint64_t byteLimit, const std::function<bool(const std::string& name)>& counts);

// Whether a file can be written (made or replaced, as writeFileAtomically does) in `folder`: it is
// a folder this user may create files in. An empty path is no folder.
bool canWriteFilesIn(const std::filesystem::path& folder);

// True for a file name made from outside data that is safe to use as one path component:
// 1 to 128 characters of letters, digits, "_", "-" and ".", not starting with "." .
bool isSafeFileName(std::string_view name);

}
