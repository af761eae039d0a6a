// The photo picker on a large pictures folder, browsed to its end: how much memory the process
// takes at its peak, and how long the pages take to fill.
//
// The folder: 5,000 photos (512 x 512 JPEGs and PNGs of eight kinds, and every 250th a camera photo
// of 4000 x 3000 or a PNG of 4096 x 4096, the most the decoder takes), then the hostile entries: a
// PNG of about 70 bytes declaring 30000 x 30000 pixels, a JPEG declaring 65000 x 65000, a sparse
// file of 2 GB named like a photo, a text named like one and a FIFO (which is no file and is not
// listed). The picker is shown at
// 320 x 568 points, two pixels a point; the grid is moved on a page at a time, each page waited for
// until its pictures have come, and drawn. The peak is the process's high-water mark of resident
// memory (VmHWM), which includes the fonts, the renderer's caches and the program itself. Goal:
// under 300 MB, and no crash.
#include "bench/SideBySide.h"
#include "kit/base/Localization.h"
#include "kit/base/RunLoop.h"
#include "kit/render/Renderer.h"
#include "kit/services/ImagePickerController.h"
#include "kit/services/PhotoGridViewController.h"
#include "kit/services/PhotoLibrary.h"
#include "kit/services/PhotoThumbnails.h"
#include "kit/ui/CollectionView.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"

#include <cairo.h>
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int Photos = 5000;
constexpr double Goal = 300; // MB
constexpr double Scale = 2;

using Bytes = std::vector<unsigned char>;

// Pixels of one of eight kinds: a gradient turned by the kind.
std::vector<unsigned char> pixels(int width, int height, int kind)
{
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            auto* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            p[0] = static_cast<unsigned char>((x * 255 / width + kind * 32) % 256);
            p[1] = static_cast<unsigned char>((y * 255 / height + kind * 64) % 256);
            p[2] = static_cast<unsigned char>(kind * 31);
            p[3] = 255;
        }
    }
    return rgba;
}

Bytes jpeg(int width, int height, int kind)
{
    auto rgba = pixels(width, height, kind);
    tjhandle handle = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    tjCompress2(handle, rgba.data(), width, 0, height, TJPF_RGBA, &out, &size, TJSAMP_420, 85, 0);
    Bytes bytes(out, out + size);
    tjFree(out);
    tjDestroy(handle);
    return bytes;
}

Bytes png(int width, int height, int kind)
{
    auto rgba = pixels(width, height, kind);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    Bytes bytes(size);
    png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr);
    bytes.resize(size);
    return bytes;
}

void put32(Bytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

uint32_t pngCrc(const unsigned char* data, size_t length)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

void write(const std::filesystem::path& file, const Bytes& bytes)
{
    std::ofstream(file, std::ios::binary) << std::string(bytes.begin(), bytes.end());
}

// The folder described at the top, newest first as the library lists it: the photos, then the
// hostile entries.
void makeFolder(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    std::vector<Bytes> kinds;
    for (int kind = 0; kind < 8; ++kind)
        kinds.push_back(kind % 2 ? png(512, 512, kind) : jpeg(512, 512, kind));
    const Bytes camera = jpeg(4000, 3000, 3);
    const Bytes largest = png(4096, 4096, 5);
    const auto now = std::filesystem::file_time_type::clock::now();
    for (int i = 0; i < Photos; ++i) {
        char name[32];
        const bool large = i % 250 == 125;
        const bool pngFile = large ? (i / 250) % 2 == 1 : (i % 8) % 2 == 1;
        std::snprintf(name, sizeof name, "photo%04d.%s", i, pngFile ? "png" : "jpg");
        write(folder / name, large ? (pngFile ? largest : camera) : kinds[static_cast<size_t>(i % 8)]);
        std::filesystem::last_write_time(folder / name, now - std::chrono::seconds(i));
    }
    // A PNG of one pixel whose header declares 30000 x 30000.
    Bytes declares = png(1, 1, 0);
    put32(declares, 16, 30000);
    put32(declares, 20, 30000);
    put32(declares, 29, pngCrc(declares.data() + 12, 17));
    write(folder / "zz-declares.png", declares);
    // A JPEG whose frame declares 65000 x 65000.
    Bytes wide = jpeg(8, 8, 1);
    for (size_t at = 2; at + 9 < wide.size(); ++at) {
        if (wide[at] == 0xFF && wide[at + 1] == 0xC0) {
            wide[at + 5] = wide[at + 7] = 65000 >> 8;
            wide[at + 6] = wide[at + 8] = 65000 & 0xFF;
            break;
        }
    }
    write(folder / "zz-wide.jpg", wide);
    int fd = ::open((folder / "zz-sparse.jpg").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ::ftruncate(fd, off_t(2) << 30) != 0)
        std::fprintf(stderr, "no sparse file\n");
    if (fd >= 0)
        ::close(fd);
    write(folder / "zz-text.png", Bytes { 'n', 'o', 't', ' ', 'a', ' ', 'p', 'h', 'o', 't', 'o' });
    ::mkfifo((folder / "zz-pipe.jpg").c_str(), 0600);
    for (const char* name : { "zz-declares.png", "zz-wide.jpg", "zz-sparse.jpg", "zz-text.png" })
        std::filesystem::last_write_time(folder / name, now - std::chrono::hours(100));
}

}

int main()
{
    kit::Localization::shared().setPreferredLanguages({ "zh-Hans" });
    kit::Screen::mainScreen().setSize({ 320, 568 });
    std::string pattern = (std::filesystem::temp_directory_path() / "kaxolin-photos-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 2;
    const std::filesystem::path folder = std::filesystem::path(pattern) / "Pictures";
    auto started = std::chrono::steady_clock::now();
    makeFolder(folder);
    auto seconds = [](auto since) { return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count(); };
    std::printf("photo picker on a folder of %d photos and 5 hostile entries (made in %.1f s; the FIFO is no file and is not listed), 320x568 points at %.0fx\n", Photos, seconds(started), Scale);
    std::printf("  load before: %s\n", benchsupport::loadAverage().c_str());
    const auto [baseNow, basePeak] = benchsupport::residentMemory();
    std::printf("  resident before the picker: %.1f MB (peak so far %.1f MB)\n", baseNow, basePeak);

    kit::PhotoLibrary::shared().setFolder(folder);
    auto window = std::make_shared<kit::Window>(kit::Screen::mainScreen().bounds());
    window->makeKeyAndVisible();
    auto picker = std::make_shared<kit::ImagePickerController>();
    window->setRootViewController(picker);
    auto& loop = kit::RunLoop::main();
    started = std::chrono::steady_clock::now();
    if (!loop.runUntil([&] { return picker->offeredAssets().size() == Photos + 4; }, 60.0)) {
        std::printf("the folder was not listed\n");
        return 1;
    }
    std::printf("  listed in %.2f s\n", seconds(started));
    auto* page = dynamic_cast<kit::PhotoGridViewController*>(picker->topViewController());
    auto& grid = *page->collectionView();
    kit::Renderer renderer;
    const auto size = kit::Screen::mainScreen().bounds().size;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(size.width * Scale), static_cast<int>(size.height * Scale));
    auto settle = [&] {
        return loop.runUntil([&] {
            window->layoutIfNeeded();
            kit::PhotoThumbnails::waitUntilIdle();
            return page->thumbnails().pendingRequests() == 0;
        },
            60.0);
    };
    auto draw = [&] {
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, Scale, Scale);
        renderer.drawView(cr, *window);
        cairo_destroy(cr);
    };
    started = std::chrono::steady_clock::now();
    int pages = 0;
    std::vector<double> pageSeconds;
    double peakKept = 0;
    for (;;) {
        auto pageStarted = std::chrono::steady_clock::now();
        if (!settle()) {
            std::printf("a page did not fill\n");
            return 1;
        }
        draw();
        pageSeconds.push_back(seconds(pageStarted));
        peakKept = std::max(peakKept, static_cast<double>(page->thumbnails().keptBytes()) / (1 << 20));
        ++pages;
        const double y = grid.contentOffset().y;
        const double bottom = grid.maximumContentOffset().y;
        if (y >= bottom)
            break;
        grid.setContentOffset({ 0, std::min(bottom, y + grid.bounds().height()) });
    }
    const double browsing = seconds(started);
    size_t unavailable = 0;
    for (size_t i = 0; i < page->assets().size(); ++i)
        unavailable += page->isUnavailable(i) ? 1 : 0;
    const auto [now, peak] = benchsupport::residentMemory();
    auto perPage = benchsupport::spreadOf(pageSeconds);
    std::printf("  load after:  %s\n", benchsupport::loadAverage().c_str());
    std::printf("  browsed %d pages to the end in %.1f s; a page filled in %.0f ms [%.0f-%.0f]\n", pages, browsing, perPage.median * 1e3, perPage.low * 1e3,
        perPage.high * 1e3);
    std::printf("  thumbnails kept at most %.1f MB; %zu pictures shown as unavailable\n", peakKept, unavailable);
    std::printf("  resident at the end %.1f MB; peak %.1f MB (goal: under %.0f MB)%s\n", now, peak, Goal, peak < Goal ? "" : "  NOT MET");
    cairo_surface_destroy(surface);
    window->setRootViewController(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
    return peak < Goal ? 0 : 1;
}
