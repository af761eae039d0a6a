/*
 * Walks a write-ahead log from its header through its frames the way SQLite does at recovery, and
 * puts into words what would be lost. The header is checked first, because its page size sets the
 * length of a frame, its salts must reappear in each frame, and its checksum is where the frames'
 * running checksum starts. The walk stops at the first frame that does not fit, and what lies
 * behind that point decides between sound and damaged.
 */
#include "standin/storage/LogFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace standin {

namespace {

constexpr std::size_t HeaderSize = 32;
constexpr std::size_t FrameHeaderSize = 24;
constexpr std::uint32_t Magic = 0x377f0682; // the lowest bit: checksums of big-endian words

std::uint32_t bigEndian(const unsigned char* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | std::uint32_t(bytes[3]);
}

std::uint32_t littleEndian(const unsigned char* bytes)
{
    return std::uint32_t(bytes[3]) << 24 | std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[0]);
}

// The log's running checksum carried over `count` bytes (a multiple of 8), as the library makes it.
void checksum(const unsigned char* bytes, std::size_t count, bool big, std::uint32_t& s1, std::uint32_t& s2)
{
    // Each sum feeds the other, so the order of the words counts: from 0 and 0, the words 1 and 2
    // give s1 = 1 and s2 = 3, and the same pair again gives 5 and 10. Overflow wraps at 32 bits,
    // which the format relies on.
    for (std::size_t i = 0; i + 8 <= count; i += 8) {
        s1 += (big ? bigEndian(bytes + i) : littleEndian(bytes + i)) + s2;
        s2 += (big ? bigEndian(bytes + i + 4) : littleEndian(bytes + i + 4)) + s1;
    }
}

} // namespace

std::optional<std::string> LogFile::problem(const std::filesystem::path& file)
{
    std::error_code error;
    // This looks at the entry itself, so a symbolic link is reported as not regular instead of
    // being followed.
    auto status = std::filesystem::symlink_status(file, error);
    if (error || !std::filesystem::exists(status))
        return std::nullopt;
    if (!std::filesystem::is_regular_file(status))
        return "it is not a regular file";
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::string("it cannot be read (") + std::strerror(errno) + ")";
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return "it cannot be read";
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    if (size == 0)
        return std::nullopt;
    if (size < HeaderSize)
        return "it is cut short (" + std::to_string(size) + " bytes, less than its header)";
    std::uint32_t magic = bigEndian(bytes);
    if ((magic & ~1u) != Magic)
        return std::string("its header is not a log's (damaged)");
    // The bit sets the byte order only of the words being summed; the stored fields and checksums
    // are read as big-endian either way.
    const bool big = magic & 1;
    std::uint32_t pageSize = bigEndian(bytes + 8);
    if (pageSize == 1)
        pageSize = 65536;
    // A power of two shares no bit with the number below it: 4096 & 4095 is 0, but 1000 & 999 is
    // 992.
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return "its header names a page size of " + std::to_string(pageSize) + " (damaged)";
    std::uint32_t s1 = 0;
    std::uint32_t s2 = 0;
    checksum(bytes, 24, big, s1, s2);
    if (s1 != bigEndian(bytes + 24) || s2 != bigEndian(bytes + 28))
        return std::string("its header is damaged");
    const std::uint32_t salt1 = bigEndian(bytes + 16);
    const std::uint32_t salt2 = bigEndian(bytes + 20);

    const std::size_t frameSize = FrameHeaderSize + pageSize;
    std::size_t offset = HeaderSize;
    std::size_t frame = 0;
    // With pages of 4096 bytes a frame takes 4120, so the frames begin at bytes 32, 4152 and so
    // on. The offset moves only past frames that fit, so it cannot exceed the size.
    for (; offset + frameSize <= size; offset += frameSize, ++frame) {
        const unsigned char* head = bytes + offset;
        if (bigEndian(head) == 0 || bigEndian(head + 8) != salt1 || bigEndian(head + 12) != salt2)
            break;
        std::uint32_t t1 = s1;
        std::uint32_t t2 = s2;
        // The sum covers the first 8 bytes of the head and the page. The salts, compared above,
        // and the stored sums themselves stay out of it. Whether a frame ends a commit is not
        // looked at, so whole frames of an unfinished commit pass.
        checksum(head, 8, big, t1, t2);
        checksum(head + FrameHeaderSize, pageSize, big, t1, t2);
        if (t1 != bigEndian(head + 16) || t2 != bigEndian(head + 20))
            break;
        s1 = t1;
        s2 = t2;
    }
    // A commit cut off by the end of the process leaves at most the head of a frame after the last
    // whole one: its page is written after it.
    const std::size_t rest = size - offset;
    if (rest == 0 || rest == FrameHeaderSize)
        return std::nullopt;
    // `frame` counts the good frames, so the first bad one is the next: after two frames of 4120
    // bytes this names frame 3 at byte 8272.
    return "it is damaged from its frame " + std::to_string(frame + 1) + " (byte " + std::to_string(offset) + " of " + std::to_string(size)
        + "): the " + std::to_string(size - offset) + " bytes after it would be lost";
}

} // namespace standin
