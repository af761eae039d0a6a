/*
 * Keeps drawn pictures as files, one per key, and gives them back only when everything recorded in
 * them still matches. A caller makes a Name once, passes it to load(), and on a miss draws the
 * picture and passes the same Name to store(). Both sides share one byte layout: store() appends
 * the fields in the order in which load() takes them through Reader, and headBytes() gives the
 * length of the part before the pixels. The folder's size is counted at the first store that needs
 * it, then carried along in m_totalBytes, and the folder is trimmed once that passes the limit.
 */
#include "kit/render/RasterDiskCache.h"

#include "kit/base/Crypto.h"
#include "kit/store/AppDirectories.h"
#include "kit/store/Files.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <pango/pango-features.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace kit {

namespace {

constexpr char Mark[8] = { 'K', 'X', 'R', 'A', 'S', 'T', 'E', 'R' };
// Written after the mark and compared on load, so files with another number are misses. Change it
// whenever the layout or the meaning of a field changes.
constexpr uint32_t Format = 1;
constexpr size_t DigestBytes = 20;

// Guards the pointer only, not the cache it points to. shared() returns its own reference, so a
// cache replaced through setShared() lives until its last user lets go.
std::mutex g_sharedMutex;
std::shared_ptr<RasterDiskCache> g_shared;

void append(Bytes& out, const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

template<typename T>
void appendValue(Bytes& out, T value)
{
    append(out, &value, sizeof value);
}

// Reads the file's parts in order; any read past its end fails it.
class Reader {
public:
    // Keeps a reference, so the bytes must outlive the reader and whatever rest() returned.
    explicit Reader(const Bytes& bytes)
        : m_bytes(bytes)
    {
    }
    bool take(void* out, size_t size)
    {
        // m_at never passes the size, so the subtraction cannot wrap, whereas m_at + size could
        // for a huge size. A failure sticks: later reads fail too, even ones that would fit.
        if (m_failed || m_bytes.size() - m_at < size) {
            m_failed = true;
            return false;
        }
        std::memcpy(out, m_bytes.data() + m_at, size);
        m_at += size;
        return true;
    }
    template<typename T>
    bool value(T& out) { return take(&out, sizeof out); }
    const uint8_t* rest() const { return m_bytes.data() + m_at; }
    size_t left() const { return m_bytes.size() - m_at; }

private:
    const Bytes& m_bytes;
    size_t m_at = 0;
    bool m_failed = false;
};

// What the pixels were drawn from, as text: each source's path, size and modification time, and
// the versions of cairo, pango and librsvg this program was built with.
std::string stampsOf(const std::vector<std::filesystem::path>& sources)
{
    std::string stamps = CAIRO_VERSION_STRING " " PANGO_VERSION_STRING " " LIBRSVG_VERSION "\n";
    for (const auto& source : sources) {
        struct stat st { };
        stamps += source.string();
        // A source that cannot be examined still gets a line, so its picture can be kept, and
        // becomes stale once the file appears.
        if (::stat(source.c_str(), &st) == 0) {
            stamps += ' ' + std::to_string(st.st_size) + ' ' + std::to_string(st.st_mtim.tv_sec) + '.' + std::to_string(st.st_mtim.tv_nsec);
        } else {
            stamps += " missing";
        }
        stamps += '\n';
    }
    return stamps;
}

// The bytes of a file before its pixels: the mark, the format, the key's digest, the stamps and
// their length, the place and size of the pixels and their digest.
uint64_t headBytes(const std::string& stamps)
{
    // With the sizes here: 8 + 4 + 20 + 4 + 16 + 20 = 72 bytes, plus the stamps. It must agree
    // with what store() appends, as load() derives its longest file from it.
    return sizeof Mark + sizeof Format + DigestBytes + 4 + stamps.size() + 4 * 4 + DigestBytes;
}

// The files of pictures: the key's digest in hexadecimal and ".raster".
bool isPictureFileName(const std::string& name)
{
    // 40 digits and 7 characters of suffix make 47. The length is tested first, so that end() - 7
    // is valid for short names.
    return name.size() == 2 * DigestBytes + 7 && name.ends_with(".raster")
        && std::all_of(name.begin(), name.end() - 7, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}

RasterDiskCache::RasterDiskCache(std::filesystem::path folder, uint64_t byteLimit)
    : m_folder(std::move(folder))
    , m_byteLimit(byteLimit)
{
}

std::shared_ptr<RasterDiskCache> RasterDiskCache::shared()
{
    std::lock_guard lock(g_sharedMutex);
    return g_shared;
}

void RasterDiskCache::setShared(std::shared_ptr<RasterDiskCache> cache)
{
    std::lock_guard lock(g_sharedMutex);
    g_shared = std::move(cache);
}

std::filesystem::path RasterDiskCache::defaultFolder()
{
    auto cache = AppDirectories::cache();
    // An empty path stays empty instead of becoming a relative "icons"; load() and store() do
    // nothing for an empty folder.
    return cache.empty() ? cache : cache / "icons";
}

RasterDiskCache::Name RasterDiskCache::name(const std::string& key, const std::vector<std::filesystem::path>& sources)
{
    // The stamps are taken before the picture is drawn. If a source changes during the drawing,
    // the file carries the earlier stamps and the next look is a miss.
    return { sha1(key), stampsOf(sources) };
}

std::filesystem::path RasterDiskCache::fileFor(const Name& name) const
{
    // The stamps are not part of the file name, so a picture drawn anew from changed sources
    // overwrites its stale file.
    return m_folder / (hexString(name.digest) + ".raster");
}

std::optional<RasterDiskCache::Picture> RasterDiskCache::load(const Name& name)
{
    if (m_folder.empty() || name.digest.size() != DigestBytes)
        return std::nullopt;
    const auto path = fileFor(name);
    // No file store() writes for this name is longer than this: a longer one (damaged, or not the
    // cache's) is not read, and goes, so that the picture drawn again takes its place.
    const uint64_t longest = std::min<uint64_t>(m_byteLimit, headBytes(name.stamps) + uint64_t(MaximumSide) * MaximumSide * 4);
    auto bytes = readStoreFile(path, longest);
    if (!bytes.ok()) {
        if (bytes.error().code == EFBIG) {
            ::unlink(path.c_str());
            m_totalBytes.reset(); // counted anew at the next store
        }
        return std::nullopt;
    }
    Reader in(*bytes);
    char mark[sizeof Mark];
    uint32_t format = 0, stampsLength = 0;
    uint8_t keyDigest[DigestBytes], pixelsDigest[DigestBytes];
    int32_t offsetX = 0, offsetY = 0, width = 0, height = 0;
    if (!in.take(mark, sizeof mark) || std::memcmp(mark, Mark, sizeof Mark) != 0 || !in.value(format) || format != Format)
        return std::nullopt;
    if (!in.take(keyDigest, DigestBytes) || std::memcmp(keyDigest, name.digest.data(), DigestBytes) != 0)
        return std::nullopt;
    // Checked before the string is made, so that a damaged length cannot ask for gigabytes.
    if (!in.value(stampsLength) || stampsLength > in.left())
        return std::nullopt;
    std::string stamps(stampsLength, '\0');
    if (!in.take(stamps.data(), stampsLength) || stamps != name.stamps)
        return std::nullopt;
    if (!in.value(offsetX) || !in.value(offsetY) || !in.value(width) || !in.value(height) || !in.take(pixelsDigest, DigestBytes))
        return std::nullopt;
    // Zero is allowed only for both sides at once, meaning no ink. Bounding the sides first keeps
    // the size below small: at most 4096 * 4096 * 4 = 67108864 bytes.
    if (width < 0 || height < 0 || width > MaximumSide || height > MaximumSide || (width == 0) != (height == 0))
        return std::nullopt;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    const size_t pixelBytes = rowBytes * static_cast<size_t>(height);
    if (in.left() != pixelBytes)
        return std::nullopt;
    const Bytes digest = sha1(std::string_view(reinterpret_cast<const char*>(in.rest()), pixelBytes));
    if (std::memcmp(digest.data(), pixelsDigest, DigestBytes) != 0)
        return std::nullopt;
    Picture picture;
    picture.offsetX = offsetX;
    picture.offsetY = offsetY;
    // A hit with a null surface, unlike the nullopt of a miss: the caller has nothing to draw and
    // need not paint again.
    if (width == 0) {
        ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0);
        return picture;
    }
    picture.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(picture.surface.get()) != CAIRO_STATUS_SUCCESS)
        return std::nullopt;
    cairo_surface_flush(picture.surface.get());
    unsigned char* data = cairo_image_surface_get_data(picture.surface.get());
    const int stride = cairo_image_surface_get_stride(picture.surface.get());
    // Row by row, because the file packs its rows while cairo chooses the surface's stride.
    for (int y = 0; y < height; ++y)
        std::memcpy(data + static_cast<size_t>(y) * static_cast<size_t>(stride), in.rest() + static_cast<size_t>(y) * rowBytes, rowBytes);
    cairo_surface_mark_dirty(picture.surface.get());
    // Used now: the last to go when the folder is trimmed.
    ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0);
    return picture;
}

void RasterDiskCache::store(const Name& name, cairo_surface_t* surface, int offsetX, int offsetY)
{
    if (m_folder.empty() || name.digest.size() != DigestBytes)
        return;
    int width = 0, height = 0;
    if (surface) {
        if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
            return;
        width = cairo_image_surface_get_width(surface);
        height = cairo_image_surface_get_height(surface);
        if (width > MaximumSide || height > MaximumSide)
            return;
        // An empty surface is written as 0 x 0, since load() refuses a picture with just one side
        // zero.
        if (width == 0 || height == 0)
            width = height = 0;
    }
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    const std::string& stamps = name.stamps;
    // A picture larger than the whole folder may hold is not kept.
    const size_t fileBytes = headBytes(stamps) + rowBytes * static_cast<size_t>(height);
    if (fileBytes > m_byteLimit)
        return;
    std::string pixels(rowBytes * static_cast<size_t>(height), '\0');
    if (width > 0) {
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < height; ++y)
            std::memcpy(pixels.data() + static_cast<size_t>(y) * rowBytes, data + static_cast<size_t>(y) * static_cast<size_t>(stride), rowBytes);
    }
    Bytes out;
    out.reserve(fileBytes);
    append(out, Mark, sizeof Mark);
    appendValue(out, Format);
    append(out, name.digest.data(), name.digest.size());
    appendValue(out, static_cast<uint32_t>(stamps.size()));
    append(out, stamps.data(), stamps.size());
    appendValue(out, static_cast<int32_t>(offsetX));
    appendValue(out, static_cast<int32_t>(offsetY));
    appendValue(out, static_cast<int32_t>(width));
    appendValue(out, static_cast<int32_t>(height));
    const Bytes pixelsDigest = sha1(pixels);
    append(out, pixelsDigest.data(), pixelsDigest.size());
    append(out, pixels.data(), pixels.size());

    // The folder is the app's own (made private with the cache folder above it).
    std::error_code ignored;
    if (!std::filesystem::is_directory(m_folder, ignored)) {
        // Makes the last folder only; if its parent is missing, nothing is kept. EEXIST covers a
        // folder that appeared since the check.
        if (::mkdir(m_folder.c_str(), 0700) != 0 && errno != EEXIST)
            return;
    }
    const auto path = fileFor(name);
    uint64_t previous = 0;
    struct stat st { };
    // The old file's size must be read before the write replaces it. It is needed only when a
    // total is already carried.
    if (m_totalBytes && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        previous = static_cast<uint64_t>(st.st_size);
    if (!writeFileAtomically(path, out, 0600, FileSync::Skip))
        return;
    if (m_totalBytes)
        m_totalBytes = *m_totalBytes - std::min(*m_totalBytes, previous) + out.size();
    else
        m_totalBytes = folderBytes(m_folder, isPictureFileName);
    if (*m_totalBytes > m_byteLimit)
        m_totalBytes = trimFolder(m_folder, m_byteLimit, isPictureFileName);
}

}
