#pragma once

#include "kit/base/JsonDocument.h"
#include "service/ServiceAlertView.h"

#include <memory>
#include <string_view>

namespace kit {

class HttpTransport;

// The one door to the functions that put the platform's and the service's global state back as a
// fresh process has it. Each is private in its class (the body stays there, next to the invariants
// it keeps) and this class is its friend; it lives in the test-support target, so the app cannot
// reach them. The fixtures (PlatformTest, UITest, ServiceTest, ScreenTest) call them between tests;
// a test calls one directly only to start a step afresh. Main thread, with nothing else running.
class TestHooks {
public:
    // kit/base: the main run loop drops every queued task and timer; the default notification centre
    // every observation; the localization its loaded and replaced tables and preferred languages.
    static void resetRunLoop();
    static void resetNotificationCenter();
    // The answer reader of processors without the vector parse's instructions, run on any.
    static Result<JsonDocument> parseJsonDocumentGenerically(std::string_view text);
    // The two parts of the vector parse on their own: the tape reading (an error where it leaves
    // the text to the other) and the on-demand reading. Both need the processor's vector
    // instructions.
    static bool vectorParseAvailable();
    static Result<JsonDocument> parseJsonDocumentFromTape(std::string_view text);
    static Result<JsonDocument> parseJsonDocumentOnDemand(std::string_view text);
    static void resetLocalization();

    // kit/ui: the keyboard down, the application fresh and active without a delegate, no running
    // animation (completions are not run), the device upright, the image set read afresh, the
    // pasteboard empty.
    static void resetKeyboard();
    static void resetApplication();
    static void resetAnimator();
    static void resetDevice();
    static void resetImageCatalog();
    static void resetPasteboard();

    // kit/services: the stand-ins forget what they were asked and configured with.
    static void resetAnalyticsReporter();
    static void resetPushClient();
    static void resetSharingKit();
    static void resetPhotoLibrary();
    static void clearPlayedSounds();

    // service: the next manager() / sharedInstance() builds a fresh object; the next
    // ServiceSettings::current() reads the file again.
    static void resetNetworkManager();
    // The transport of the shared client of network managers made from now on; none: libcurl's.
    static void setNetworkTransport(std::shared_ptr<HttpTransport>);
    // The alert factory network managers made from now on start with (RecordingAlertView::make in
    // the service fixtures); none: alerts that show nothing, as in the app before start-up.
    static void setNetworkAlertViewFactory(ServiceAlertView::Factory);
    static void resetServiceSettings();
    static void resetConfigManager();
};

}
