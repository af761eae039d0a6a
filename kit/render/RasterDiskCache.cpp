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

#include <cerrno>
#include <cstring>
#include <mutex>

namespace kit {

namespace {

constexpr char Mark[8] = { 'K', 'X', 'R', 'A', 'S', 'T', 'E', 'R' };
constexpr uint32_t Format = 1;
constexpr size_t DigestBytes = 20;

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
    explicit Reader(const Bytes& bytes)
        : m_bytes(bytes)
    {
    }
    bool take(void* out, size_t size)
    {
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

}

RasterDiskCache::RasterDiskCache(std::filesystem::path folder)
    : m_folder(std::move(folder))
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
    return cache.empty() ? cache : cache / "icons";
}

std::filesystem::path RasterDiskCache::fileForKey(const std::string& key) const
{
    return m_folder / (hexString(sha1(key)) + ".raster");
}

std::string RasterDiskCache::stampsOf(const std::vector<std::filesystem::path>& sources)
{
    std::string stamps = CAIRO_VERSION_STRING " " PANGO_VERSION_STRING " " LIBRSVG_VERSION "\n";
    for (const auto& source : sources) {
        struct stat st { };
        stamps += source.string();
        if (::stat(source.c_str(), &st) == 0) {
            stamps += ' ' + std::to_string(st.st_size) + ' ' + std::to_string(st.st_mtim.tv_sec) + '.' + std::to_string(st.st_mtim.tv_nsec);
        } else {
            stamps += " missing";
        }
        stamps += '\n';
    }
    return stamps;
}

std::optional<RasterDiskCache::Picture> RasterDiskCache::load(const std::string& key, const std::vector<std::filesystem::path>& sources) const
{
    if (m_folder.empty())
        return std::nullopt;
    auto bytes = readFile(fileForKey(key));
    if (!bytes.ok())
        return std::nullopt;
    Reader in(*bytes);
    char mark[sizeof Mark];
    uint32_t format = 0, stampsLength = 0;
    uint8_t keyDigest[DigestBytes], pixelsDigest[DigestBytes];
    int32_t offsetX = 0, offsetY = 0, width = 0, height = 0;
    if (!in.take(mark, sizeof mark) || std::memcmp(mark, Mark, sizeof Mark) != 0 || !in.value(format) || format != Format)
        return std::nullopt;
    const Bytes expectedKey = sha1(key);
    if (!in.take(keyDigest, DigestBytes) || std::memcmp(keyDigest, expectedKey.data(), DigestBytes) != 0)
        return std::nullopt;
    if (!in.value(stampsLength) || stampsLength > in.left())
        return std::nullopt;
    std::string stamps(stampsLength, '\0');
    if (!in.take(stamps.data(), stampsLength) || stamps != stampsOf(sources))
        return std::nullopt;
    if (!in.value(offsetX) || !in.value(offsetY) || !in.value(width) || !in.value(height) || !in.take(pixelsDigest, DigestBytes))
        return std::nullopt;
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
    if (width == 0)
        return picture;
    picture.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(picture.surface.get()) != CAIRO_STATUS_SUCCESS)
        return std::nullopt;
    cairo_surface_flush(picture.surface.get());
    unsigned char* data = cairo_image_surface_get_data(picture.surface.get());
    const int stride = cairo_image_surface_get_stride(picture.surface.get());
    for (int y = 0; y < height; ++y)
        std::memcpy(data + static_cast<size_t>(y) * static_cast<size_t>(stride), in.rest() + static_cast<size_t>(y) * rowBytes, rowBytes);
    cairo_surface_mark_dirty(picture.surface.get());
    return picture;
}

void RasterDiskCache::store(const std::string& key, const std::vector<std::filesystem::path>& sources, cairo_surface_t* surface, int offsetX, int offsetY) const
{
    if (m_folder.empty())
        return;
    int width = 0, height = 0;
    if (surface) {
        if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
            return;
        width = cairo_image_surface_get_width(surface);
        height = cairo_image_surface_get_height(surface);
        if (width > MaximumSide || height > MaximumSide)
            return;
        if (width == 0 || height == 0)
            width = height = 0;
    }
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::string pixels(rowBytes * static_cast<size_t>(height), '\0');
    if (width > 0) {
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < height; ++y)
            std::memcpy(pixels.data() + static_cast<size_t>(y) * rowBytes, data + static_cast<size_t>(y) * static_cast<size_t>(stride), rowBytes);
    }
    const std::string stamps = stampsOf(sources);
    Bytes out;
    out.reserve(sizeof Mark + 64 + stamps.size() + pixels.size());
    append(out, Mark, sizeof Mark);
    appendValue(out, Format);
    const Bytes keyDigest = sha1(key);
    append(out, keyDigest.data(), keyDigest.size());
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
        if (::mkdir(m_folder.c_str(), 0700) != 0 && errno != EEXIST)
            return;
    }
    const auto path = fileForKey(key);
    auto temporary = path;
    temporary += ".tmp-" + hexString(randomBytes(6));
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    size_t written = 0;
    while (written < out.size()) {
        ssize_t n = ::write(fd, out.data() + written, out.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    const bool whole = written == out.size() && ::close(fd) == 0;
    if (!whole || ::rename(temporary.c_str(), path.c_str()) != 0) {
        if (written != out.size())
            ::close(fd);
        ::unlink(temporary.c_str());
    }
}

}
