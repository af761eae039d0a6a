/*
 * Builds small PNG and JPEG files in memory by three routes. libpng and TurboJPEG encode solid
 * colours from tightly packed RGBA rows; the declaring functions take such a file and overwrite
 * the size fields in its header; the progressive JPEG is put together byte by byte. A patched PNG
 * header also needs a new chunk CRC, whereas JPEG carries no checksum to renew.
 */
#include "tests/support/TestPictures.h"

#include <png.h>
#include <turbojpeg.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

namespace testsupport {

kit::Bytes pngOfColor(int width, int height, uint8_t red)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4), 0xFF);
    for (size_t i = 0; i < pixels.size(); i += 4)
        pixels[i] = red;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call writes into a buffer
    // of that size. The row stride of 0 means rows without padding.
    png_image_write_to_memory(&png, nullptr, &size, 0, pixels.data(), 0, nullptr);
    kit::Bytes out(size);
    png_image_write_to_memory(&png, out.data(), &size, 0, pixels.data(), 0, nullptr);
    out.resize(size);
    return out;
}

namespace {

void appendPngData(png_structp png, png_bytep data, png_size_t length)
{
    // libpng hands over its output in pieces; each goes to the end of the buffer registered with
    // png_set_write_fn.
    auto* out = static_cast<kit::Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Given to libpng explicitly because a null flush function selects its stdio default, which would
// treat the buffer as a FILE.
void flushNothing(png_structp) { }

// Writes the rows through libpng's stream API; false when libpng failed. Holds nothing a failure's
// jump would skip.
bool writeInterlaced(png_structp png, png_infop info, int width, int height, std::vector<png_bytep>& rows)
{
    // An error in the calls below jumps back here, where setjmp then returns nonzero.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
        PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Makes the seven Adam7 passes itself, which is why it needs all the rows at once.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    return true;
}

// The CRC of a PNG chunk (the CRC-32 of ISO 3309), bit by bit.
uint32_t chunkCrc(const uint8_t* data, size_t length)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        // `0u - (crc & 1u)` is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied only for a set bit.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

void put32(kit::Bytes& bytes, size_t at, uint32_t value)
{
    // Big-endian, as PNG stores its integers: 0x01020304 becomes 01 02 03 04.
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

}

kit::Bytes interlacedPngOfColor(int width, int height, uint8_t red)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4), 0xFF);
    for (size_t i = 0; i < pixels.size(); i += 4)
        pixels[i] = red;
    // The entries point into `pixels`, which must stay alive and unresized until the write is
    // done.
    std::vector<png_bytep> rows;
    for (int y = 0; y < height; ++y)
        rows.push_back(pixels.data() + static_cast<size_t>(y * width * 4));
    kit::Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendPngData, flushNothing);
    // A failed write leaves partial output, so it is cleared: callers get a whole file or an empty
    // one.
    if (!writeInterlaced(png, info, width, height, rows))
        out.clear();
    png_destroy_write_struct(&png, &info);
    return out;
}

kit::Bytes jpegOfColor(int width, int height, uint8_t red)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4), 0xFF);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = red;
        pixels[i + 1] = 128;
        pixels[i + 2] = 0;
    }
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer, TurboJPEG allocates the output itself; hence the copy into
    // `out` before tjFree. 4:4:4 keeps the colour channels at full resolution.
    tjCompress2(handle, pixels.data(), width, 0, height, TJPF_RGBA, &jpeg, &size, TJSAMP_444, 90, 0);
    kit::Bytes out(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(handle);
    return out;
}

kit::Bytes pngDeclaring(uint32_t width, uint32_t height)
{
    auto png = pngOfColor(1, 1, 0);
    // The IHDR chunk: its length at 8, type at 12, width at 16, height at 20, CRC (of type and
    // data) at 29.
    put32(png, 16, width);
    put32(png, 20, height);
    // Must follow both size writes. It covers 4 type bytes and 13 data bytes, 17 from offset 12,
    // and ends just before the CRC at 29.
    put32(png, 29, chunkCrc(png.data() + 12, 17));
    return png;
}

kit::Bytes jpegDeclaring(uint16_t width, uint16_t height)
{
    auto jpeg = jpegOfColor(8, 8, 0);
    // Starts after the two-byte start marker and looks for the baseline frame header, FF C0. Two
    // length bytes and one precision byte follow the marker, so height sits at +5 and width at +7,
    // high byte first: a height of 300 is written as 01 2C. The bound keeps the last write, at +8,
    // inside the file.
    for (size_t at = 2; at + 9 < jpeg.size(); ++at) {
        if (jpeg[at] == 0xFF && jpeg[at + 1] == 0xC0) {
            jpeg[at + 5] = static_cast<uint8_t>(height >> 8);
            jpeg[at + 6] = static_cast<uint8_t>(height);
            jpeg[at + 7] = static_cast<uint8_t>(width >> 8);
            jpeg[at + 8] = static_cast<uint8_t>(width);
            break;
        }
    }
    return jpeg;
}

kit::Bytes progressiveJpegWithScans(int acScans)
{
    auto bytes = [](std::initializer_list<int> list) {
        std::string out;
        for (int b : list)
            out.push_back(static_cast<char>(b));
        return out;
    };
    std::string jpeg = bytes({ 0xFF, 0xD8 });
    // One quantisation table of ones.
    jpeg += bytes({ 0xFF, 0xDB, 0x00, 0x43, 0x00 }) + std::string(64, '\x01');
    // Progressive frame: 8 bits, 8 × 8, one component (id 1, no subsampling, table 0).
    jpeg += bytes({ 0xFF, 0xC2, 0x00, 0x0B, 0x08, 0x00, 0x08, 0x00, 0x08, 0x01, 0x01, 0x11, 0x00 });
    // DC and AC Huffman tables 0, each one code "0" for the symbol 0 (no difference; end of block).
    std::string oneCode = bytes({ 0x01 }) + std::string(15, '\0') + bytes({ 0x00 });
    jpeg += bytes({ 0xFF, 0xC4, 0x00, 0x14, 0x00 }) + oneCode;
    jpeg += bytes({ 0xFF, 0xC4, 0x00, 0x14, 0x10 }) + oneCode;
    // The DC scan (0..0), then the AC scan (1..63); each block is the code "0" padded with ones.
    jpeg += bytes({ 0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x7F });
    // Each round adds 11 bytes, a 10-byte scan header and one data byte, so 1000 scans cost 11,000
    // bytes. With 0 only the DC scan remains.
    for (int i = 0; i < acScans; ++i)
        jpeg += bytes({ 0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x01, 0x3F, 0x00, 0x7F });
    jpeg += bytes({ 0xFF, 0xD9 });
    return kit::Bytes(jpeg.begin(), jpeg.end());
}

}
