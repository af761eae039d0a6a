#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace standin {

// The write-ahead log beside a database file, read as the library reads it at start: a header
// with its salts and checksum, then frames, each carrying the running checksum of the log so far.
// The library takes the frames up to the first one that does not check out and silently drops the
// rest; this tells, before the library reads the log, whether anything would be dropped.
//
// A log the stand-in's storage leaves is sound up to its end: checkpoints empty it (TRUNCATE), so
// no frames of an earlier round are left behind, and a process killed while committing leaves at
// most its last commit's frames unfinished at the end (whole frames, and perhaps the head of one
// whose page was not written yet). Anything else (a damaged header, a frame that does not check out
// with frames after it, a log cut inside a frame) is damage.
class LogFile {
public:
    // What is wrong with the log `file`, in words for the console; none when it is sound, empty or
    // absent. A log that cannot be read is a problem too.
    static std::optional<std::string> problem(const std::filesystem::path& file);
};

} // namespace standin
