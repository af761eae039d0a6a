#include "standin/storage/PictureFiles.h"

#include "standin/FileBody.h"

#include <openssl/sha.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace standin {

PictureFiles::PictureFiles(std::filesystem::path folder)
    : m_folder(std::move(folder))
{
}

std::string PictureFiles::nameOf(std::string_view bytes, std::string_view extension)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    static const char* digits = "0123456789abcdef";
    std::string name;
    name.reserve(SHA256_DIGEST_LENGTH * 2 + 1 + extension.size());
    for (unsigned char c : digest) {
        name += digits[c >> 4];
        name += digits[c & 15];
    }
    name += '.';
    name += extension;
    return name;
}

bool PictureFiles::isName(std::string_view name)
{
    constexpr std::size_t digits = SHA256_DIGEST_LENGTH * 2;
    if (name.size() != digits + 4 || (name.substr(digits) != ".png" && name.substr(digits) != ".jpg"))
        return false;
    for (char c : name.substr(0, digits)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

std::string PictureFiles::put(const std::string& bytes, std::string_view extension)
{
    std::string name = nameOf(bytes, extension);
    if (m_folder.empty()) {
        std::lock_guard lock(m_mutex);
        m_memory.try_emplace(name, std::make_shared<const std::string>(bytes));
        return name;
    }
    // Kept already: a regular file of its size (the name is the content's). Anything else under the
    // name (a link, a file cut short) is replaced, not followed.
    auto target = m_folder / name;
    struct stat info { };
    if (::lstat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) == bytes.size())
        return name;
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    // Written under a temporary name of its own first, so that a picture's name never stands for
    // part of it and two calls keeping the same picture at once do not write into one file.
    std::string temporary = (m_folder / (name + ".XXXXXX")).string();
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "cannot write the picture " + temporary);
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = ::write(fd, at, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            int code = written < 0 ? errno : ENOSPC;
            ::close(fd);
            ::unlink(temporary.c_str());
            throw std::system_error(code, std::generic_category(), "cannot write the picture " + temporary);
        }
        at += written;
        left -= static_cast<std::size_t>(written);
    }
    if (::close(fd) != 0 || ::rename(temporary.c_str(), target.c_str()) != 0) {
        int code = errno;
        ::unlink(temporary.c_str());
        throw std::system_error(code, std::generic_category(), "cannot write the picture " + target.string());
    }
    return name;
}

std::shared_ptr<const FileBody> PictureFiles::file(std::string_view name) const
{
    if (!isName(name) || m_folder.empty())
        return nullptr;
    return FileBody::open(m_folder / std::string(name));
}

std::shared_ptr<const std::string> PictureFiles::get(std::string_view name) const
{
    if (!isName(name))
        return nullptr;
    if (m_folder.empty()) {
        std::lock_guard lock(m_mutex);
        auto it = m_memory.find(name);
        return it == m_memory.end() ? nullptr : it->second;
    }
    // Only a regular file of the folder itself: a link planted under a picture's name is not
    // followed, and a FIFO is not waited on.
    int fd = ::open((m_folder / std::string(name)).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::string bytes;
    struct stat info { };
    bool whole = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (whole)
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    while (whole) {
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            whole = count == 0;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return whole ? std::make_shared<const std::string>(std::move(bytes)) : nullptr;
}

} // namespace standin
