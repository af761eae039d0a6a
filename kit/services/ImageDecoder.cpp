#include "kit/services/ImageDecoder.h"

#include "kit/store/Files.h"
#include "kit/ui/Image.h"

#include <png.h>
#include <turbojpeg.h>

#include <cstring>
#include <memory>

namespace kit {

namespace {

struct ImageDecoderDecompressorRelease {
    void operator()(void* handle) const { tjDestroy(handle); }
};

// What libpng keeps for a png_image being read; freeing it again once libpng has is harmless.
struct PngReadRelease {
    void operator()(png_image* png) const { png_image_free(png); }
};

Error unreadable(const char* what)
{
    return Error { ImageDecoderErrorDomain, 1, std::string(what) };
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

Result<std::shared_ptr<const Image>> decodeJPEG(const Bytes& data)
{
    std::unique_ptr<void, ImageDecoderDecompressorRelease> decompressor(tjInitDecompress());
    if (!decompressor)
        return unreadable("the JPEG decoder could not start");
    tjhandle handle = decompressor.get();
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    auto* bytes = const_cast<unsigned char*>(data.data());
    auto size = static_cast<unsigned long>(data.size());
    Image::Bitmap bitmap;
    bool ok = tjDecompressHeader3(handle, bytes, size, &width, &height, &subsampling, &colorspace) == 0 && width > 0 && height > 0;
    if (ok) {
        bitmap.width = width;
        bitmap.height = height;
        bitmap.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        // Untrusted pictures: a progressive file may repeat its scans thousands of times, each a
        // pass over every pixel, so more than the library's limit of scans is refused, and the
        // first warning (damaged data) ends the decoding instead of running on.
        ok = tjDecompress2(handle, bytes, size, bitmap.rgba.data(), width, 0, height, TJPF_RGBA, TJFLAG_LIMITSCANS | TJFLAG_STOPONWARNING) == 0;
    }
    if (!ok)
        return unreadable("the JPEG data is damaged");
    auto image = Image::imageWithBitmap(std::move(bitmap), 1.0, exifOrientation(data));
    if (!image)
        return unreadable("the JPEG data is damaged");
    return image;
}

Result<std::shared_ptr<const Image>> decodePNG(const Bytes& data)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data.data(), data.size()))
        return unreadable("the PNG data is damaged");
    std::unique_ptr<png_image, PngReadRelease> reading(&png);
    png.format = PNG_FORMAT_RGBA;
    Image::Bitmap bitmap;
    bitmap.width = static_cast<int>(png.width);
    bitmap.height = static_cast<int>(png.height);
    bitmap.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, bitmap.rgba.data(), 0, nullptr))
        return unreadable("the PNG data is damaged");
    auto image = Image::imageWithBitmap(std::move(bitmap));
    if (!image)
        return unreadable("the PNG data is damaged");
    return image;
}

}

Result<std::shared_ptr<const Image>> ImageDecoder::decode(const Bytes& data)
{
    if (data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return decodeJPEG(data);
    static const unsigned char pngSignature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    if (data.size() >= 8 && std::memcmp(data.data(), pngSignature, 8) == 0)
        return decodePNG(data);
    return unreadable("not a JPEG or PNG picture");
}

Result<std::shared_ptr<const Image>> ImageDecoder::decodeFile(const std::filesystem::path& file)
{
    auto data = readFile(file);
    if (!data)
        return data.error();
    return decode(*data);
}

}
