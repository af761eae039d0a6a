// The post editor with six camera photos of 16 megapixels (4608 x 3456 JPEGs of a pictures folder):
// what choosing them costs in resident memory over the editor without photos, and the peak while
// the post is encoded and sent, over the same base.
//
// The editor is shown at 375 x 667 points, two pixels a point, drawn before and after the photos are
// chosen (the strip shows them); the photos are chosen through the library picker as a user does
// it, and the post goes to an in-process answer. Resident memory is read from /proc/self/status
// after freed memory is handed back to the system (malloc_trim); the peak is the high-water mark
// (VmHWM), reset to the resident size before posting (clear_refs). For reference, the end also
// gives what the six photos take decoded whole. Goals: under 40 MB once chosen, a peak under
// 120 MB while posting.
#include "bench/AnswerServing.h"
#include "bench/SideBySide.h"
#include "community/PostNewsView.h"
#include "community/PostNewsViewController.h"
#include "kit/base/DispatchQueue.h"
#include "kit/base/Localization.h"
#include "kit/base/NotificationCenter.h"
#include "kit/base/RunLoop.h"
#include "kit/render/Renderer.h"
#include "kit/services/ImageDecoder.h"
#include "kit/services/MultiPhotoPickerController.h"
#include "kit/services/PhotoAsset.h"
#include "kit/services/PhotoLibrary.h"
#include "kit/ui/Image.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"
#include "service/ServiceNotifications.h"
#include "service/requests/PhotoField.h"
#include "ui/BaseHudViewController.h"
#include "ui/BaseNavigationController.h"
#include "ui/UIPlaceHolderTextView.h"

#include <cairo.h>
#include <malloc.h>
#include <turbojpeg.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int Photos = 6;
constexpr int PhotoWidth = 4608;
constexpr int PhotoHeight = 3456;
constexpr double ChosenGoal = 40; // MB
constexpr double PostingGoal = 120; // MB
constexpr double Scale = 2;

// A camera-like photo: gradients under a fine pattern, so that it compresses as a photo does.
std::vector<unsigned char> photoJpeg(int kind)
{
    std::vector<unsigned char> rgb(static_cast<size_t>(PhotoWidth) * PhotoHeight * 3);
    for (int y = 0; y < PhotoHeight; ++y) {
        for (int x = 0; x < PhotoWidth; ++x) {
            auto* p = &rgb[(static_cast<size_t>(y) * PhotoWidth + static_cast<size_t>(x)) * 3];
            p[0] = static_cast<unsigned char>((x * 255 / PhotoWidth + kind * 40) % 256);
            p[1] = static_cast<unsigned char>((y * 255 / PhotoHeight + kind * 20) % 256);
            p[2] = static_cast<unsigned char>((x * 7 + y * 13 + kind) % 97 + ((x / 9 + y / 11) % 2) * 120);
        }
    }
    tjhandle handle = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    tjCompress2(handle, rgb.data(), PhotoWidth, 0, PhotoHeight, TJPF_RGB, &out, &size, TJSAMP_420, 90, 0);
    std::vector<unsigned char> bytes(out, out + size);
    tjFree(out);
    tjDestroy(handle);
    return bytes;
}

// Resident memory once freed memory has gone back to the system.
double settledMemory()
{
    malloc_trim(0);
    return benchsupport::residentMemory().first;
}

// Starts a new high-water mark at the resident size; false where the system cannot.
bool resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

}

int main()
{
    kit::Localization::shared().setPreferredLanguages({ "zh-Hans" });
    kit::Screen::mainScreen().setSize({ 375, 667 });
    if (!benchsupport::serveAnswer("dongtai/post.json", R"({"result": "ok", "dongtai_id": "5101"})"))
        return 2;
    std::string pattern = (std::filesystem::temp_directory_path() / "kaxolin-post-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 2;
    const std::filesystem::path folder = std::filesystem::path(pattern) / "Pictures";
    std::filesystem::create_directories(folder);
    std::vector<std::filesystem::path> files;
    size_t fileBytes = 0;
    for (int i = 0; i < Photos; ++i) {
        auto bytes = photoJpeg(i);
        fileBytes += bytes.size();
        files.push_back(folder / ("photo" + std::to_string(i) + ".jpg"));
        std::ofstream(files.back(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::printf("post editor with %d photos of %d x %d (%.1f MB of JPEG files), 375x667 points at %.0fx\n", Photos, PhotoWidth, PhotoHeight,
        static_cast<double>(fileBytes) / (1 << 20), Scale);
    std::printf("  load before: %s\n", benchsupport::loadAverage().c_str());

    auto& loop = kit::RunLoop::main();
    kit::PhotoLibrary::shared().setFolder(folder);
    auto window = std::make_shared<kit::Window>(kit::Screen::mainScreen().bounds());
    window->makeKeyAndVisible();
    auto navigation = std::make_shared<BaseNavigationController>(std::make_shared<BaseHudViewController>());
    window->setRootViewController(navigation);
    auto editor = std::make_shared<PostNewsViewController>();
    navigation->pushViewController(editor, false);
    kit::Renderer renderer;
    const auto size = kit::Screen::mainScreen().bounds().size;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(size.width * Scale), static_cast<int>(size.height * Scale));
    auto draw = [&] {
        loop.runPending();
        window->layoutIfNeeded();
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, Scale, Scale);
        renderer.drawView(cr, *window);
        cairo_destroy(cr);
    };
    draw();
    const double base = settledMemory();
    std::printf("  resident with the editor and no photos: %.1f MB\n", base);

    // Chosen as the user does it: the library picker, every photo, done.
    auto started = std::chrono::steady_clock::now();
    auto seconds = [](auto since) { return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count(); };
    editor->pickPhotoFromSource(kit::ImagePickerSourceType::PhotoLibrary);
    kit::MultiPhotoPickerController* picker = nullptr;
    loop.runUntil([&] { return (picker = dynamic_cast<kit::MultiPhotoPickerController*>(navigation->presentedViewController())) != nullptr; }, 10.0);
    if (!picker || !loop.runUntil([&] { return picker->offeredAssets().size() == Photos; }, 60.0)) {
        std::printf("the library picker did not list the photos\n");
        return 1;
    }
    for (size_t i = 0; i < Photos; ++i)
        picker->togglePhotoAtIndex(i);
    picker->finish();
    if (!loop.runUntil([&] { return editor->images().size() == Photos && !navigation->presentedViewController(); }, 60.0)) {
        std::printf("the photos were not chosen\n");
        return 1;
    }
    const double choosing = seconds(started);
    draw();
    const double chosen = settledMemory() - base;
    std::printf("  chosen in %.2f s; resident over the editor without photos: %+.1f MB (goal: under %.0f MB)%s\n", choosing, chosen, ChosenGoal,
        chosen < ChosenGoal ? "" : "  NOT MET");

    // Posted: the photos decoded at the size sent and encoded, then the post goes out.
    const bool peakReset = resetPeak();
    const double beforePosting = benchsupport::residentMemory().first;
    bool posted = false;
    std::optional<kit::ObserverToken> token = kit::NotificationCenter::defaultCenter().addObserver(nullptr, NotificationRefreshNewsAdd, nullptr, [&](const kit::Notification&) { posted = true; });
    editor->postNewsView().detailTextView()->setText("Six from the stands");
    started = std::chrono::steady_clock::now();
    editor->doneButtonClick(nullptr);
    if (!loop.runUntil([&] { return posted; }, 120.0)) {
        std::printf("the post did not go out\n");
        return 1;
    }
    const double posting = seconds(started);
    const double peak = benchsupport::residentMemory().second - base;
    std::printf("  posted in %.2f s; peak over the editor without photos: %+.1f MB (goal: under %.0f MB)%s%s\n", posting, peak, PostingGoal,
        peak < PostingGoal ? "" : "  NOT MET", peakReset ? "" : " (the peak could not be reset: it is the process's)");
    std::printf("  resident when posting began: %+.1f MB over the base\n", beforePosting - base);
    std::printf("  load after:  %s\n", benchsupport::loadAverage().c_str());

    // For reference, measured last: what one photo is sent at, and the six decoded whole.
    auto sent = PhotoField::encoded(kit::PhotoAsset::withFile(files[0]));
    std::printf("  one photo is sent as a JPEG of %.0f KB\n", sent ? static_cast<double>(sent->size()) / 1024 : 0.0);
    std::vector<std::shared_ptr<const kit::Image>> whole;
    const double beforeWhole = settledMemory();
    for (const auto& file : files) {
        if (auto decoded = kit::ImageDecoder::decodeFile(file))
            whole.push_back(*decoded);
    }
    std::printf("  for reference, the six photos decoded whole: %+.1f MB\n", settledMemory() - beforeWhole);
    whole.clear();

    cairo_surface_destroy(surface);
    token.reset();
    window->setRootViewController(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
    return chosen < ChosenGoal && peak < PostingGoal ? 0 : 1;
}
