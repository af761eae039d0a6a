#include "kit/store/Files.h"

#include "kit/base/Crypto.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace kit {

namespace {
Error fileError(const std::string& what, int err)
{
    return Error { "kit.file", err, what + ": " + std::strerror(err) };
}
}

Result<void> writeFileAtomically(const std::filesystem::path& path, const Bytes& contents, unsigned mode)
{
    auto tmp = path;
    tmp += ".tmp-" + hexString(randomBytes(6));
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return fileError("cannot create " + tmp.string(), errno);
    size_t written = 0;
    while (written < contents.size()) {
        ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int err = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            return fileError("cannot write " + tmp.string(), err);
        }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return fileError("cannot flush " + tmp.string(), err);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return fileError("cannot replace " + path.string(), err);
    }
    return {};
}

Result<Bytes> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fileError("cannot open " + path.string(), errno ? errno : ENOENT);
    Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return fileError("cannot read " + path.string(), EIO);
    return data;
}

bool isSafeFileName(std::string_view name)
{
    if (name.empty() || name.size() > 128 || name.front() == '.')
        return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!ok)
            return false;
    }
    return true;
}

}
