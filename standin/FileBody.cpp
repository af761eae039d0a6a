/*
 * Opens a file and holds its descriptor: open() reads type and size from the descriptor rather
 * than the path, so both belong to the very file that head() and users of fd() read later, and the
 * destructor closes it.
 */
#include "standin/FileBody.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace standin {

std::shared_ptr<const FileBody> FileBody::open(const std::filesystem::path& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == EMFILE || errno == ENFILE)
            throw std::system_error(errno, std::generic_category(), "cannot open " + path.string());
        return nullptr;
    }
    struct stat info { };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::shared_ptr<const FileBody>(new FileBody(fd, static_cast<std::uint64_t>(info.st_size)));
}

FileBody::~FileBody()
{
    ::close(m_fd);
}

std::string FileBody::head(std::size_t count) const
{
    std::string bytes(count, '\0');
    ssize_t got = 0;
    do {
        // Reads at offset 0 without moving the descriptor's own position; a failed read gives an
        // empty string.
        got = ::pread(m_fd, bytes.data(), count, 0);
    } while (got < 0 && errno == EINTR);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

} // namespace standin
