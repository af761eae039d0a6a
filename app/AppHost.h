#pragma once

#include "kit/base/Bytes.h"
#include "kit/render/ViewerOptions.h"

namespace kit {
class Window;
}

#include <iosfwd>
#include <memory>
#include <optional>

// Runs the whole app, as `kaxolin` without a --screen does: the heap readied for a start
// (kit::ProcessHeap), the main screen at the chosen phone size, the icons' disk cache turned on,
// the start-up wiring (the alert factory, the screen openers), the application launched with
// AppDelegate, and its window shown in a desktop window or run headless; what this machine does not
// let the app keep for its next run is said once over the first screen (StorageNotice). Takes the
// viewer's options: --size, --scale, --headless, --seconds, --virtual-time, --snapshot,
// --snapshot-scale, and --push-token HEX (delivered as the device token after the push
// registration, standing in for a push service). In a window, "first frame" is written once the
// root screen has been drawn; --snapshot without --seconds then writes the picture and ends the app.
class AppHost {
public:
    struct Options {
        kit::ViewerOptions viewer;
        // Delivered as the push service's device token once the app has registered for remote
        // notifications (runs against the local stand-in; no push service reaches this app).
        std::optional<kit::Bytes> pushToken;
    };

    // Process exit status: 0 done, 1 failed.
    static int run(const Options&, std::ostream& out, std::ostream& err);
    // The first part of run(): the main screen sized, the start-up wiring installed and the
    // application launched; its window (null when it built none), not yet shown. For a host of
    // one's own (the start-up benchmark).
    static std::shared_ptr<kit::Window> launch(const Options&);
    // Reads "--push-token HEX" out of the arguments; an error text for a bad value.
    static std::optional<std::string> takePushToken(std::vector<std::string>& arguments, std::optional<kit::Bytes>& token);
};
