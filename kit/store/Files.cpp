/*
 * Reads, writes, sets aside and trims files, handing failures back as errors that carry errno.
 * Readers open the path once and check the open descriptor with fstat, so what was checked is what
 * readAll then reads, whatever happens to the name meanwhile. Writers fill a new file beside the
 * target and rename it into place. A file a store cannot use is moved to a free name by
 * setFileAside or left alone, with a message on stderr. The folder functions work from sizes and
 * modification times and never open the files.
 */
#include "kit/store/Files.h"

#include "kit/base/Crypto.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kit {

namespace {

// The errno value becomes the error's code, and callers branch on it: FileSecureStore takes ENOENT
// as an empty store and EFBIG as a file to set aside.
Error fileError(const std::string& what, int err)
{
    return Error { FileErrorDomain, err, what + ": " + std::strerror(err) };
}

// Closes the descriptor when it goes out of scope, keeping errno as it was.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0) {
            int saved = errno;
            ::close(m_fd);
            errno = saved;
        }
    }
    // A copy would close the same descriptor number twice, the second time perhaps one that
    // another thread has just been given.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }
    // Closes now and reports the outcome; the destructor then does nothing.
    int close()
    {
        int fd = m_fd;
        // Forgotten before the call, because Linux frees the descriptor even when close() reports
        // an error; closing it again could hit a reused number.
        m_fd = -1;
        return ::close(fd);
    }

private:
    int m_fd = -1;
};

Error tooLong(const std::filesystem::path& path, uint64_t maximumLength)
{
    return Error { FileErrorDomain, EFBIG, "longer than " + std::to_string(maximumLength) + " bytes, not read: " + path.string() };
}

// The rest of the file; with a maximum length, a file longer than that is refused before any of it
// is read, or as soon as it grows past it.
Result<Bytes> readAll(int fd, const std::filesystem::path& path, off_t sizeHint, std::optional<uint64_t> maximumLength = std::nullopt)
{
    // The size is only a hint from fstat: it allows an early refusal and one allocation, while the
    // count in the loop decides. It is signed, so it is tested as positive before the cast.
    if (maximumLength && sizeHint > 0 && static_cast<uint64_t>(sizeHint) > *maximumLength)
        return tooLong(path, *maximumLength);
    Bytes data;
    if (sizeHint > 0)
        data.reserve(static_cast<size_t>(sizeHint));
    uint8_t buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fileError("cannot read " + path.string(), errno);
        }
        if (n == 0)
            return data;
        // Tested before the bytes are added, so data never holds more than the maximum. With
        // 1048576 allowed, sixteen full reads of 65536 bytes just fit, and one more byte is
        // refused.
        if (maximumLength && data.size() + static_cast<size_t>(n) > *maximumLength)
            return tooLong(path, *maximumLength);
        data.insert(data.end(), buffer, buffer + n);
    }
}

// The file opened for reading, when it is a regular file.
Result<std::pair<std::unique_ptr<Descriptor>, off_t>> openRegularFile(const std::filesystem::path& path)
{
    // O_NONBLOCK: a FIFO at the path must not hang the reader in open().
    auto fd = std::make_unique<Descriptor>(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd->get() < 0)
        return fileError("cannot open " + path.string(), errno);
    struct stat st { };
    if (::fstat(fd->get(), &st) != 0)
        return fileError("cannot read " + path.string(), errno);
    // Opening a folder read-only succeeds, so it has to be caught here; EISDIR lets callers tell
    // it from the other kinds.
    if (S_ISDIR(st.st_mode))
        return fileError("cannot read " + path.string(), EISDIR);
    if (!S_ISREG(st.st_mode))
        return fileError("not a regular file: " + path.string(), EINVAL);
    // The descriptor can be neither copied nor moved, so it travels in a unique_ptr; the file
    // stays open as long as the caller keeps the pair.
    return std::pair { std::move(fd), st.st_size };
}

}

Result<void> writeFileAtomically(const std::filesystem::path& path, const Bytes& contents, unsigned mode, FileSync sync)
{
    auto tmp = path;
    // Random bytes keep two writers of the same path from sharing a temporary file. The suffix is
    // added to the full path, so the file lies in the target's folder, as rename() cannot cross
    // file systems.
    tmp += ".tmp-" + hexString(randomBytes(6));
    // O_EXCL fails if anything, even a link, already has the name, so existing content is never
    // written to. The process umask can still take bits away from mode.
    Descriptor fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
    if (fd.get() < 0)
        return fileError("cannot create " + tmp.string(), errno);
    // err is passed by value, so the errno of the failed call is fixed before close() and unlink()
    // can change it.
    auto fail = [&](const std::string& what, int err) -> Result<void> {
        fd.close();
        ::unlink(tmp.c_str());
        return fileError(what, err);
    };
    size_t written = 0;
    // write() may take only part: if 60 of 100 bytes go through, the next call starts at byte 60
    // and asks for 40.
    while (written < contents.size()) {
        ssize_t n = ::write(fd.get(), contents.data() + written, contents.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail("cannot write " + tmp.string(), errno);
        }
        written += static_cast<size_t>(n);
    }
    // This has to come before the rename; otherwise a crash could leave the final name on a file
    // whose data never reached the disk.
    if (sync == FileSync::Flush && ::fsync(fd.get()) != 0)
        return fail("cannot flush " + tmp.string(), errno);
    // Closed by hand because some file systems report a failed write only at close. Until this
    // succeeds the old file must keep its name.
    if (fd.close() != 0) {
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
    auto file = openRegularFile(path);
    if (!file)
        return file.error();
    return readAll(file->first->get(), path, file->second);
}

Result<Bytes> readStoreFile(const std::filesystem::path& path, uint64_t maximumLength)
{
    auto file = openRegularFile(path);
    if (!file)
        return file.error();
    return readAll(file->first->get(), path, file->second, maximumLength);
}

Result<Bytes> readPrivateFile(const std::filesystem::path& path)
{
    // O_NOFOLLOW concerns the last component only; links among the parent folders are still
    // followed. O_NONBLOCK keeps a FIFO from holding up the open.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    if (fd.get() < 0) {
        if (errno == ELOOP)
            return fileError("a symbolic link stands at " + path.string(), ELOOP);
        return fileError("cannot open " + path.string(), errno);
    }
    struct stat st { };
    if (::fstat(fd.get(), &st) != 0)
        return fileError("cannot read " + path.string(), errno);
    if (!S_ISREG(st.st_mode))
        return fileError("not a regular file: " + path.string(), S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    if (st.st_uid != ::geteuid())
        return fileError("owned by another user: " + path.string(), EPERM);
    // Comes before the mode change, so a file that is refused for its length keeps its permission
    // bits.
    if (static_cast<uint64_t>(st.st_size) > StoreFileLimit)
        return tooLong(path, StoreFileLimit);
    // Mode 0644 has 044 set for others and becomes 0600: the mask keeps the owner's bits as they
    // are. If the change fails, nothing is read.
    if ((st.st_mode & 077) != 0 && ::fchmod(fd.get(), st.st_mode & 0700) != 0)
        return fileError("cannot make private " + path.string(), errno);
    // The limit is passed on because the file may still grow after fstat.
    return readAll(fd.get(), path, st.st_size, StoreFileLimit);
}

Result<std::filesystem::path> setFileAside(const std::filesystem::path& path, std::string_view reason)
{
    // For "items.json" and the reason "too-large" the names tried are "items.json.too-large", then
    // "items.json.too-large-2" and so on up to "-99".
    for (int attempt = 1; attempt < 100; ++attempt) {
        auto aside = path;
        aside += "." + std::string(reason) + (attempt > 1 ? "-" + std::to_string(attempt) : std::string());
        // The kernel checks the name and renames in one step, so a file made there in the meantime
        // cannot be lost; a taken name gives EEXIST.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return aside;
        int err = errno;
        if (err == EINVAL) {
            // A file system that cannot rename without replacing: a new link fails where a name is taken.
            if (::link(path.c_str(), aside.c_str()) == 0) {
                // For a moment the file has both names, so a crash in between loses nothing.
                if (::unlink(path.c_str()) == 0)
                    return aside;
                // The old name could not be removed, so the new link is taken away again and the
                // file is left only where it was.
                err = errno;
                ::unlink(aside.c_str());
                return fileError("cannot set aside " + path.string(), err);
            }
            // The link's own error now decides: EEXIST goes on to the next name, as it does after
            // the rename.
            err = errno;
        }
        if (err != EEXIST)
            return fileError("cannot set aside " + path.string(), err);
    }
    return fileError("cannot set aside " + path.string(), EEXIST);
}

namespace {

// Sets the file aside as "<name>.<reason>" and says it "<fault>", as setTooLargeFileAside tells.
FileSetAside setStoreFileAside(const std::filesystem::path& path, std::string_view reason, std::string_view fault, std::string_view what, std::string_view startsAnew, std::string_view whileKept)
{
    // When the move fails and whileKept is empty, both members stay empty and nothing is printed.
    // FileSecureStore counts on this, as it then returns an error of its own.
    FileSetAside file;
    if (auto aside = setFileAside(path, reason))
        file.aside = std::move(*aside);
    else if (whileKept.empty())
        return file;
    file.message = "the " + std::string(what) + " file " + path.string() + " " + std::string(fault) + "; "
        + (file.aside ? "it is kept as " + file.aside->string() + " and " + std::string(startsAnew) : "it is kept, and " + std::string(whileKept));
    std::fprintf(stderr, "%s\n", file.message.c_str());
    return file;
}

}

FileSetAside setTooLargeFileAside(const std::filesystem::path& path, std::string_view what, std::string_view startsAnew, std::string_view whileKept)
{
    return setStoreFileAside(path, "too-large", "is too long to read", what, startsAnew, whileKept);
}

FileSetAside setDamagedFileAside(const std::filesystem::path& path, std::string_view what, std::string_view startsAnew, std::string_view whileKept)
{
    return setStoreFileAside(path, "damaged", "is damaged", what, startsAnew, whileKept);
}

std::string reportUnreadableFile(const std::filesystem::path& path, const Error& error, std::string_view what, std::string_view whileKept)
{
    std::string reason;
    // Only codes of FileErrorDomain are errno values; strerror would give a misleading text for
    // the code of another domain.
    if (error.domain != FileErrorDomain)
        reason = error.message.value_or("an error");
    else if (error.code == EINVAL) // what openRegularFile says of a FIFO, a device, a socket
        reason = "not a regular file";
    else
        reason = std::strerror(static_cast<int>(error.code));
    // Shared by the whole process, hence the mutex. The reason is part of the key, so a file that
    // later fails in another way is reported again.
    static std::mutex saidMutex;
    static std::set<std::pair<std::string, std::string>> said;
    {
        std::lock_guard lock(saidMutex);
        if (!said.emplace(path.string(), reason).second)
            return {};
    }
    std::string message = "the " + std::string(what) + " file " + path.string() + " cannot be read (" + reason + "); it is kept, and " + std::string(whileKept);
    std::fprintf(stderr, "%s\n", message.c_str());
    return message;
}

bool isSafeFileName(std::string_view name)
{
    // Refusing a leading dot rules out "." and ".."; as the loop lets no slash through, the name
    // cannot lead out of its folder.
    if (name.empty() || name.size() > 128 || name.front() == '.')
        return false;
    for (char c : name) {
        // Plain ASCII ranges do not depend on the locale, and the bytes of non-ASCII letters are
        // refused.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!ok)
            return false;
    }
    return true;
}

Result<Json> readJsonObjectFile(const std::filesystem::path& file)
{
    auto bytes = readFile(file);
    if (!bytes)
        return bytes.error();
    auto json = parseJson(toString(*bytes));
    if (!json)
        return json.error();
    if (!json->is_object())
        return Error { "kit.json", 2, "the file holds no JSON object" };
    return json;
}

uint64_t folderBytes(const std::filesystem::path& folder, const std::function<bool(const std::string& name)>& counts)
{
    uint64_t total = 0;
    std::error_code error;
    // On an error the iterator equals the end, so an unreadable folder skips the loop and gives 0.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code ignored;
        if (entry.is_regular_file(ignored) && counts(entry.path().filename().string()))
            total += entry.file_size(ignored);
    }
    return total;
}

uint64_t trimFolder(const std::filesystem::path& folder, uint64_t byteLimit, const std::function<bool(const std::string& name)>& counts)
{
    struct File {
        std::filesystem::path path;
        std::filesystem::file_time_type used;
        uint64_t size;
    };
    std::vector<File> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code ignored;
        if (!entry.is_regular_file(ignored) || !counts(entry.path().filename().string()))
            continue;
        files.push_back({ entry.path(), entry.last_write_time(ignored), entry.file_size(ignored) });
    }
    // Oldest modification time first, which is the order of removal below.
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.used < b.used; });
    uint64_t total = 0;
    for (const auto& file : files)
        total += file.size;
    for (const auto& file : files) {
        // Files of 40, 30 and 50 bytes, oldest first, with a limit of 100: the total of 120 is
        // over, removing the first leaves 80, and the loop stops. A folder within its limit loses
        // nothing.
        if (total <= byteLimit)
            break;
        std::error_code ignored;
        // Only a removal that took place is subtracted; after a failed one the next file is tried,
        // so the result can stay above the limit.
        if (std::filesystem::remove(file.path, ignored))
            total -= file.size;
    }
    return total;
}

bool canWriteFilesIn(const std::filesystem::path& folder)
{
    if (folder.empty())
        return false;
    struct stat st { };
    // Creating an entry in a folder takes both write and search permission. stat() follows links,
    // so a link to a folder counts as one.
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}
