#include "app/AppHost.h"

#include "app/AppDelegate.h"
#include "app/KeyringOpener.h"
#include "app/KitServiceAlertView.h"
#include "app/ScreenOpeners.h"
#include "app/StorageNotice.h"
#include "kit/base/Clock.h"
#include "kit/base/Crypto.h"
#include "kit/base/ProcessHeap.h"
#include "kit/base/QuitSignals.h"
#include "kit/base/RunLoop.h"
#include "kit/render/RasterDiskCache.h"
#include "kit/render/ScreenViewer.h"
#include "kit/render/SdlHost.h"
#include "kit/render/Snapshot.h"
#include "kit/services/PhotoLibrary.h"
#include "kit/services/SharingKit.h"
#include "kit/services/SystemURLOpener.h"
#include "kit/ui/Application.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"
#include "service/NetworkManager.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <ostream>

namespace {

// How long a window run waits for its first frame before giving up on a snapshot.
constexpr double FirstFrameLimitSeconds = 30.0;

int runHeadless(const kit::ViewerOptions& options, kit::Window& window, std::ostream& out, std::ostream& err)
{
    auto& loop = kit::RunLoop::main();
    double seconds = options.seconds.value_or(0);
    if (options.virtualTime) {
        auto previous = kit::Clock::currentShared();
        kit::Clock::setCurrent(std::make_shared<kit::ManualClock>(previous->now()));
        loop.runPending();
        loop.advance(seconds);
        kit::Clock::setCurrent(previous);
    } else {
        kit::QuitSignals::runMainLoopFor(seconds);
    }
    loop.runPending();
    window.layoutIfNeeded();
    if (!options.snapshot)
        return 0;
    return kit::ScreenViewer::reportSnapshot(kit::Snapshot::writePNG(window, *options.snapshot, options.snapshotScale), *options.snapshot, out, err);
}

int runWindow(const kit::ViewerOptions& options, const std::shared_ptr<kit::Window>& window, std::ostream& out, std::ostream& err)
{
    auto host = kit::SdlHost::open(window, { options.windowScale, "Kaxolin" });
    if (!host.ok()) {
        err << host.error().message.value_or("cannot open a window") << "; --headless runs without one\n";
        return 1;
    }
    if (!(*host)->placementNote().empty())
        err << (*host)->placementNote() << "\n";
    if ((*host)->isHeadless() && !options.seconds && !options.snapshot) {
        err << "no display to show the window on: run with --headless (or give --seconds)\n";
        return 1;
    }
    using SteadyClock = std::chrono::steady_clock;
    auto limit = SteadyClock::now() + std::chrono::duration<double>(FirstFrameLimitSeconds);
    while ((*host)->frameCount() == 0 && SteadyClock::now() < limit && (*host)->turn(0.01)) { }
    if ((*host)->frameCount() == 0) {
        err << "the window was never drawn\n";
        return 1;
    }
    out << "first frame" << std::endl;
    if (options.snapshot && !options.seconds)
        return kit::ScreenViewer::reportSnapshot((*host)->writeSnapshot(*options.snapshot, options.snapshotScale), *options.snapshot, out, err);
    (*host)->run(options.seconds);
    if (!options.snapshot)
        return 0;
    return kit::ScreenViewer::reportSnapshot((*host)->writeSnapshot(*options.snapshot, options.snapshotScale), *options.snapshot, out, err);
}

}

std::optional<std::string> AppHost::takePushToken(std::vector<std::string>& arguments, std::optional<kit::Bytes>& token)
{
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] != "--push-token")
            continue;
        if (i + 1 >= arguments.size())
            return "--push-token needs a value";
        const std::string& text = arguments[i + 1];
        if (text.empty() || text.size() % 2 != 0)
            return "--push-token takes an even number of hexadecimal digits";
        auto bytes = kit::bytesFromHexString(text);
        if (!bytes)
            return "--push-token takes hexadecimal digits";
        token = std::move(*bytes);
        arguments.erase(arguments.begin() + static_cast<long>(i), arguments.begin() + static_cast<long>(i) + 2);
        return std::nullopt;
    }
    return std::nullopt;
}

std::shared_ptr<kit::Window> AppHost::launch(const Options& options)
{
    // Before anything else allocates much: a start builds most of what it keeps at once.
    kit::ProcessHeap::growInHugePages();
    kit::RunLoop::main().becomeMainThread();
    kit::Screen::mainScreen().setSize(options.viewer.size);
    // The icons as the last run drew them, so that a start copies pixels instead of drawing art.
    if (!kit::RasterDiskCache::shared())
        kit::RasterDiskCache::setShared(std::make_shared<kit::RasterDiskCache>(kit::RasterDiskCache::defaultFolder()));
    auto& application = kit::Application::sharedApplication();
    auto delegate = std::make_shared<AppDelegate>([] {
        // Before anything can show one: the network manager's alerts are the UI kit's.
        NetworkManager::manager().setAlertViewFactory(KitServiceAlertView::factory());
        ScreenOpeners::install();
        // Addresses opened outside the app (the store's pages) go to the desktop, through the
        // application, which records them.
        kit::Application::sharedApplication().setURLOpener(&kit::SystemURLOpener::openURL);
        NetworkManager::manager().setURLOpener([](const std::string& url) { kit::Application::sharedApplication().openURL(url); });
        // The pickers' photo library is the user's pictures folder.
        kit::PhotoLibrary::shared().setFolder(kit::PhotoLibrary::userPicturesFolder());
        // No sharing service or other app is reached from this desktop: a share is copied to the
        // clipboard, which the user pastes where they like.
        kit::SharingKit::shared().setSheetAnswer(kit::SharingKit::SheetAnswer::CopyToPasteboard);
    });
    application.setDelegate(delegate);
    application.launch(kit::Json::object());
    if (options.pushToken && application.remoteNotificationRegistrationCount() > 0) {
        // As the push service would: the token comes back on a later turn of the run loop.
        kit::RunLoop::main().post([token = *options.pushToken] { kit::Application::sharedApplication().deliverDeviceToken(token); });
    }

    return delegate->window();
}

int AppHost::run(const Options& options, std::ostream& out, std::ostream& err)
{
    auto window = launch(options);
    if (!window) {
        err << "the app built no window\n";
        return 1;
    }
    // A keyring that would ask the user is asked once, off the main thread, while the window runs.
    KeyringOpener::start();
    // Once, over the first screen: what this machine does not let the app keep for its next run.
    StorageNotice::tell(err);
    int status = options.viewer.headless ? runHeadless(options.viewer, *window, out, err) : runWindow(options.viewer, window, out, err);
    kit::Application::sharedApplication().terminate();
    return status;
}
