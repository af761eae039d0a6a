#include "kit/services/ImageDecoder.h"

#include "kit/ui/Image.h"

#include <png.h>
#include <turbojpeg.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

namespace kit {

namespace {

// The first bytes read of a file: enough for the header of every picture but one with a very long
// Exif segment, which then reads on.
constexpr size_t ImageDecoderHeaderBytes = 64 * 1024;

struct ImageDecoderDecompressorRelease {
    void operator()(void* handle) const { tjDestroy(handle); }
};

// What libpng keeps for a png_image being read; freeing it again once libpng has is harmless.
struct PngReadRelease {
    void operator()(png_image* png) const { png_image_free(png); }
};

struct FileRelease {
    void operator()(int* fd) const
    {
        ::close(*fd);
        delete fd;
    }
};

Error unreadable(const char* what)
{
    return Error { ImageDecoderErrorDomain, static_cast<long>(ImageDecoderError::Unreadable), std::string(what) };
}

Error tooLarge(const char* what)
{
    return Error { ImageDecoderErrorDomain, static_cast<long>(ImageDecoderError::TooLarge), std::string(what) };
}

bool isPng(const Bytes& data)
{
    static const unsigned char signature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    return data.size() >= 8 && std::memcmp(data.data(), signature, 8) == 0;
}

bool isJpeg(const Bytes& data)
{
    return data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

enum class Header {
    Found,
    Incomplete, // the bytes end before the header does
    Damaged,
};

// Reads the declared width and height from the start of a JPEG (its first frame marker) or a PNG
// (its IHDR chunk).
Header readHeader(const Bytes& data, int64_t& width, int64_t& height)
{
    auto be16 = [&](size_t at) { return (int64_t(data[at]) << 8) | int64_t(data[at + 1]); };
    auto be32 = [&](size_t at) { return (be16(at) << 16) | be16(at + 2); };
    if (isPng(data)) {
        if (data.size() < 24)
            return Header::Incomplete;
        if (std::memcmp(&data[12], "IHDR", 4) != 0)
            return Header::Damaged;
        width = be32(16);
        height = be32(20);
        return Header::Found;
    }
    if (!isJpeg(data))
        return data.size() < 8 ? Header::Incomplete : Header::Damaged;
    size_t at = 2;
    while (at + 4 <= data.size()) {
        if (data[at] != 0xFF)
            return Header::Damaged;
        const unsigned marker = data[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) { // markers without a length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) // the image ends or its data begins: no frame
            return Header::Damaged;
        const auto length = static_cast<size_t>(be16(at + 2));
        if (length < 2)
            return Header::Damaged;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > data.size())
                return Header::Incomplete;
            height = be16(at + 5);
            width = be16(at + 7);
            return Header::Found;
        }
        at += 2 + length;
    }
    return Header::Incomplete;
}

std::optional<Error> checkDimensions(int64_t width, int64_t height, const ImageDecoder::Limits& limits)
{
    if (width <= 0 || height <= 0)
        return unreadable("the picture declares no size");
    if (width > limits.maximumDimension || height > limits.maximumDimension || width * height > limits.maximumPixels)
        return tooLarge("the picture is too large");
    return std::nullopt;
}

// Reads up to `length` bytes at `offset`; false on an error.
bool readAt(int fd, Bytes& into, size_t offset, size_t length)
{
    into.resize(offset + length);
    size_t done = 0;
    while (done < length) {
        ssize_t n = ::pread(fd, into.data() + offset + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    into.resize(offset + done);
    return true;
}

enum class PictureFilePart {
    Whole,
    Header, // the first bytes, up to the end of the picture's header
};

// The bytes of a picture file within the limits: a file that is no regular file or longer than the
// limit is refused before anything is read, and one whose header declares too many pixels once
// its header is read.
Result<Bytes> readPictureFile(const std::filesystem::path& file, const ImageDecoder::Limits& limits, PictureFilePart part = PictureFilePart::Whole)
{
    // Not blocking: a FIFO named like a picture is refused, never waited for.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return unreadable("the picture file cannot be opened");
    std::unique_ptr<int, FileRelease> open(new int(fd));
    struct stat status { };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return unreadable("the picture is no regular file");
    const auto length = static_cast<uint64_t>(status.st_size);
    if (length > limits.maximumFileLength)
        return tooLarge("the picture file is too long");
    Bytes data;
    if (!readAt(fd, data, 0, std::min<size_t>(ImageDecoderHeaderBytes, length)))
        return unreadable("the picture file cannot be read");
    int64_t width = 0, height = 0;
    auto header = readHeader(data, width, height);
    if (header == Header::Incomplete && data.size() < length) {
        if (!readAt(fd, data, data.size(), length - data.size()))
            return unreadable("the picture file cannot be read");
        header = readHeader(data, width, height);
    }
    if (header != Header::Found)
        return unreadable("not a JPEG or PNG picture");
    if (auto refusal = checkDimensions(width, height, limits))
        return *refusal;
    if (part == PictureFilePart::Header)
        return data;
    if (data.size() < length && !readAt(fd, data, data.size(), length - data.size()))
        return unreadable("the picture file cannot be read");
    return data;
}

// A picture reduced by a whole factor while its rows arrive: each pixel of the result is the mean
// of a square of factor x factor pixels (the few rows and columns past the last whole square are
// left out).
class Reduction {
public:
    Reduction(int width, int height, int factor)
        : m_width(width)
        , m_factor(std::max(1, factor))
    {
        m_bitmap.width = width / m_factor;
        m_bitmap.height = height / m_factor;
        m_bitmap.rgba.resize(static_cast<size_t>(m_bitmap.width) * static_cast<size_t>(m_bitmap.height) * 4);
        m_sums.resize(static_cast<size_t>(m_bitmap.width) * 4);
    }

    // The factor for a picture of that size to keep both sides at least `side`.
    static int factorFor(int width, int height, int side) { return side > 0 ? std::max(1, std::min(width, height) / side) : 1; }

    // Adds the next row of RGBA pixels, m_width of them.
    void addRow(const uint8_t* row)
    {
        const int outRow = m_row / m_factor;
        ++m_row;
        if (outRow >= m_bitmap.height)
            return;
        const int used = m_bitmap.width * m_factor;
        for (int x = 0; x < used; ++x) {
            uint64_t* sum = &m_sums[static_cast<size_t>(x / m_factor) * 4];
            const uint8_t* pixel = row + static_cast<size_t>(x) * 4;
            sum[0] += pixel[0];
            sum[1] += pixel[1];
            sum[2] += pixel[2];
            sum[3] += pixel[3];
        }
        if (m_row % m_factor != 0)
            return;
        const auto area = static_cast<uint64_t>(m_factor) * static_cast<uint64_t>(m_factor);
        uint8_t* out = m_bitmap.rgba.data() + static_cast<size_t>(outRow) * static_cast<size_t>(m_bitmap.width) * 4;
        for (size_t i = 0; i < m_sums.size(); ++i)
            out[i] = static_cast<uint8_t>((m_sums[i] + area / 2) / area);
        std::fill(m_sums.begin(), m_sums.end(), uint64_t { 0 });
    }

    int width() const { return m_width; }
    Image::Bitmap take() { return std::move(m_bitmap); }

private:
    int m_width;
    int m_factor;
    int m_row = 0;
    Image::Bitmap m_bitmap;
    std::vector<uint64_t> m_sums;
};

Image::Bitmap reduced(Image::Bitmap full, int side)
{
    const int factor = Reduction::factorFor(full.width, full.height, side);
    if (factor <= 1)
        return full;
    Reduction reduction(full.width, full.height, factor);
    for (int y = 0; y < full.height; ++y)
        reduction.addRow(full.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(full.width) * 4);
    return reduction.take();
}

// The orientation tag (0x0112) of the first APP1 "Exif" segment; Up when there is none.
Image::Orientation exifOrientation(const Bytes& data)
{
    auto u16 = [&](size_t at, bool little) -> unsigned {
        return little ? data[at] | (data[at + 1] << 8) : (data[at] << 8) | data[at + 1];
    };
    size_t at = 2;
    while (at + 4 <= data.size() && data[at] == 0xFF) {
        unsigned marker = data[at + 1];
        size_t length = u16(at + 2, false);
        if (marker == 0xDA || length < 2)
            break;
        size_t body = at + 4;
        if (marker == 0xE1 && body + 14 <= data.size() && std::memcmp(&data[body], "Exif\0\0", 6) == 0) {
            size_t tiff = body + 6;
            bool little = data[tiff] == 'I';
            size_t offset = little ? (u16(tiff + 4, true) | (size_t(u16(tiff + 6, true)) << 16)) : ((size_t(u16(tiff + 4, false)) << 16) | u16(tiff + 6, false));
            size_t ifd = tiff + offset;
            if (ifd + 2 > data.size())
                break;
            unsigned entries = u16(ifd, little);
            for (unsigned i = 0; i < entries; ++i) {
                size_t entry = ifd + 2 + i * 12;
                if (entry + 12 > data.size())
                    break;
                if (u16(entry, little) != 0x0112)
                    continue;
                switch (u16(entry + 8, little)) {
                case 2:
                    return Image::Orientation::UpMirrored;
                case 3:
                    return Image::Orientation::Down;
                case 4:
                    return Image::Orientation::DownMirrored;
                case 5:
                    return Image::Orientation::LeftMirrored;
                case 6:
                    return Image::Orientation::Right;
                case 7:
                    return Image::Orientation::RightMirrored;
                case 8:
                    return Image::Orientation::Left;
                default:
                    return Image::Orientation::Up;
                }
            }
            break;
        }
        at += 2 + length;
    }
    return Image::Orientation::Up;
}

Result<std::shared_ptr<const Image>> decodeJPEG(const Bytes& data, const ImageDecoder::Limits& limits, int side)
{
    std::unique_ptr<void, ImageDecoderDecompressorRelease> decompressor(tjInitDecompress());
    if (!decompressor)
        return unreadable("the JPEG decoder could not start");
    tjhandle handle = decompressor.get();
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    auto* bytes = const_cast<unsigned char*>(data.data());
    auto size = static_cast<unsigned long>(data.size());
    if (tjDecompressHeader3(handle, bytes, size, &width, &height, &subsampling, &colorspace) != 0)
        return unreadable("the JPEG data is damaged");
    if (auto refusal = checkDimensions(width, height, limits))
        return *refusal;
    // For a thumbnail, the smallest scale the library decodes at that still covers the side.
    int scaledWidth = width, scaledHeight = height;
    if (side > 0) {
        int count = 0;
        const tjscalingfactor* factors = tjGetScalingFactors(&count);
        for (int i = 0; factors && i < count; ++i) {
            const int w = TJSCALED(width, factors[i]);
            const int h = TJSCALED(height, factors[i]);
            if (std::min(w, h) >= std::min(side, std::min(width, height)) && static_cast<int64_t>(w) * h < static_cast<int64_t>(scaledWidth) * scaledHeight) {
                scaledWidth = w;
                scaledHeight = h;
            }
        }
    }
    Image::Bitmap bitmap;
    try {
        bitmap.rgba.resize(static_cast<size_t>(scaledWidth) * static_cast<size_t>(scaledHeight) * 4);
    } catch (const std::bad_alloc&) {
        return tooLarge("no memory for the picture");
    }
    bitmap.width = scaledWidth;
    bitmap.height = scaledHeight;
    // Untrusted pictures: a progressive file may repeat its scans thousands of times, each a pass
    // over every pixel, so more than the library's limit of scans is refused, and the first warning
    // (damaged data) ends the decoding instead of running on.
    if (tjDecompress2(handle, bytes, size, bitmap.rgba.data(), scaledWidth, 0, scaledHeight, TJPF_RGBA, TJFLAG_LIMITSCANS | TJFLAG_STOPONWARNING) != 0)
        return unreadable("the JPEG data is damaged");
    if (side > 0)
        bitmap = reduced(std::move(bitmap), side);
    auto image = Image::imageWithBitmap(std::move(bitmap), 1.0, exifOrientation(data));
    if (!image)
        return unreadable("the JPEG data is damaged");
    return image;
}

// A PNG read through libpng's own stream API, so that its rows can be reduced as they come.
struct PngStream {
    const Bytes* data = nullptr;
    size_t at = 0;
    Reduction* reduction = nullptr;
    std::vector<uint8_t> row;
    bool interlaced = false;
    int64_t width = 0;
    int64_t height = 0;
};

void readPngData(png_structp png, png_bytep out, png_size_t length)
{
    auto* stream = static_cast<PngStream*>(png_get_io_ptr(png));
    if (stream->data->size() - stream->at < length)
        png_error(png, "the data ends early");
    std::memcpy(out, stream->data->data() + stream->at, length);
    stream->at += length;
}

[[noreturn]] void pngFailed(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void pngWarned(png_structp, png_const_charp) { }

// Reads the header; then, unless the picture is interlaced (its rows come in several passes),
// every row into the stream's reduction, which `prepare` makes once the size is known. A failure
// of libpng jumps out of it: it holds nothing that needs destroying.
template<typename Prepare>
void readPngRowsUnguarded(png_structp png, png_infop info, PngStream& stream, Prepare& prepare)
{
    png_read_info(png, info);
    stream.width = png_get_image_width(png, info);
    stream.height = png_get_image_height(png, info);
    stream.interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    if (stream.interlaced || !prepare(stream))
        return;
    const int colorType = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (transparency)
        png_set_tRNS_to_alpha(png);
    if (depth == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !transparency)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != stream.row.size())
        png_error(png, "unexpected row layout");
    for (int64_t y = 0; y < stream.height; ++y) {
        png_read_row(png, stream.row.data(), nullptr);
        stream.reduction->addRow(stream.row.data());
    }
}

// False when libpng failed.
template<typename Prepare>
bool readPngRows(png_structp png, png_infop info, PngStream& stream, Prepare& prepare)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    readPngRowsUnguarded(png, info, stream, prepare);
    return true;
}

Result<std::shared_ptr<const Image>> decodePNGWhole(const Bytes& data, const ImageDecoder::Limits& limits, int side)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data.data(), data.size()))
        return unreadable("the PNG data is damaged");
    std::unique_ptr<png_image, PngReadRelease> reading(&png);
    if (auto refusal = checkDimensions(png.width, png.height, limits))
        return *refusal;
    png.format = PNG_FORMAT_RGBA;
    Image::Bitmap bitmap;
    try {
        bitmap.rgba.resize(PNG_IMAGE_SIZE(png));
    } catch (const std::bad_alloc&) {
        return tooLarge("no memory for the picture");
    }
    bitmap.width = static_cast<int>(png.width);
    bitmap.height = static_cast<int>(png.height);
    if (!png_image_finish_read(&png, nullptr, bitmap.rgba.data(), 0, nullptr))
        return unreadable("the PNG data is damaged");
    if (side > 0)
        bitmap = reduced(std::move(bitmap), side);
    auto image = Image::imageWithBitmap(std::move(bitmap));
    if (!image)
        return unreadable("the PNG data is damaged");
    return image;
}

struct PngReadStructRelease {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngReadStructRelease() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// A thumbnail of a PNG: its rows reduced as they are read, so the full picture is never held
// (an interlaced one is read whole, within the limits, and reduced then).
Result<std::shared_ptr<const Image>> decodePNGCovering(const Bytes& data, const ImageDecoder::Limits& limits, int side)
{
    PngReadStructRelease handles;
    handles.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailed, pngWarned);
    if (!handles.png)
        return unreadable("the PNG decoder could not start");
    handles.info = png_create_info_struct(handles.png);
    if (!handles.info)
        return unreadable("the PNG decoder could not start");
    png_set_user_limits(handles.png, static_cast<png_uint_32>(limits.maximumDimension), static_cast<png_uint_32>(limits.maximumDimension));
    PngStream stream;
    stream.data = &data;
    png_set_read_fn(handles.png, &stream, readPngData);
    std::optional<Reduction> reduction;
    std::optional<Error> refusal;
    auto prepare = [&](PngStream& s) {
        if ((refusal = checkDimensions(s.width, s.height, limits)))
            return false;
        try {
            const int width = static_cast<int>(s.width), height = static_cast<int>(s.height);
            reduction.emplace(width, height, Reduction::factorFor(width, height, side));
            s.row.resize(static_cast<size_t>(width) * 4);
        } catch (const std::bad_alloc&) {
            refusal = tooLarge("no memory for the picture");
            return false;
        }
        s.reduction = &*reduction;
        return true;
    };
    if (!readPngRows(handles.png, handles.info, stream, prepare))
        return refusal ? *refusal : unreadable("the PNG data is damaged");
    if (refusal)
        return *refusal;
    if (stream.interlaced)
        return decodePNGWhole(data, limits, side);
    auto image = Image::imageWithBitmap(reduction->take());
    if (!image)
        return unreadable("the PNG data is damaged");
    return image;
}

Result<std::shared_ptr<const Image>> decodeData(const Bytes& data, const ImageDecoder::Limits& limits, int side)
{
    if (data.size() > limits.maximumFileLength)
        return tooLarge("the picture is too long");
    int64_t width = 0, height = 0;
    if (readHeader(data, width, height) != Header::Found)
        return unreadable(isJpeg(data) || isPng(data) ? "the picture's header is damaged" : "not a JPEG or PNG picture");
    if (auto refusal = checkDimensions(width, height, limits))
        return *refusal;
    if (isJpeg(data))
        return decodeJPEG(data, limits, side);
    return side > 0 ? decodePNGCovering(data, limits, side) : decodePNGWhole(data, limits, 0);
}

}

Result<std::pair<int64_t, int64_t>> ImageDecoder::declaredDimensions(const Bytes& data)
{
    int64_t width = 0, height = 0;
    if (readHeader(data, width, height) != Header::Found)
        return unreadable("not a JPEG or PNG picture");
    return std::pair { width, height };
}

Result<Size> ImageDecoder::fileImageSize(const std::filesystem::path& file, const Limits& limits)
{
    auto header = readPictureFile(file, limits, PictureFilePart::Header);
    if (!header)
        return header.error();
    int64_t width = 0, height = 0;
    readHeader(*header, width, height);
    const auto orientation = isJpeg(*header) ? exifOrientation(*header) : Image::Orientation::Up;
    if (Image::isSideways(orientation))
        return Size { static_cast<double>(height), static_cast<double>(width) };
    return Size { static_cast<double>(width), static_cast<double>(height) };
}

Result<std::shared_ptr<const Image>> ImageDecoder::decode(const Bytes& data, const Limits& limits)
{
    return decodeData(data, limits, 0);
}

Result<std::shared_ptr<const Image>> ImageDecoder::decodeFile(const std::filesystem::path& file, const Limits& limits)
{
    auto data = readPictureFile(file, limits);
    if (!data)
        return data.error();
    return decodeData(*data, limits, 0);
}

Result<std::shared_ptr<const Image>> ImageDecoder::decodeFileCovering(const std::filesystem::path& file, int side, const Limits& limits)
{
    auto data = readPictureFile(file, limits);
    if (!data)
        return data.error();
    return decodeData(*data, limits, std::max(side, 1));
}

}
