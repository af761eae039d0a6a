#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace standin {

// A file opened to be an answer's body (a picture a user uploaded): the HTTP front hands it to the
// library, which sends it from the file as the client takes it, so no request reads it into memory.
// Closed when the last answer holding it goes.
class FileBody {
public:
    // Opens the regular file at `path`, following no link and waiting on no FIFO; null when there is
    // no such file. Throws std::system_error when the process may open no more files (EMFILE,
    // ENFILE): the call is then refused as busy, not as missing.
    static std::shared_ptr<const FileBody> open(const std::filesystem::path& path);
    ~FileBody();
    FileBody(const FileBody&) = delete;
    FileBody& operator=(const FileBody&) = delete;

    int fd() const { return m_fd; }
    std::uint64_t size() const { return m_size; }
    // Up to `count` bytes from the file's start (what kind of picture it is).
    std::string head(std::size_t count) const;

private:
    FileBody(int fd, std::uint64_t size)
        : m_fd(fd)
        , m_size(size)
    {
    }

    const int m_fd;
    const std::uint64_t m_size;
};

} // namespace standin
