/*
 * Forwards each call to one platform or service class and keeps no state of its own. The resets
 * act at once on shared state, while the transport and alert factory setters reach only network
 * managers made later. A test that needs either in the next manager therefore sets it before
 * resetNetworkManager().
 */
#include "tests/support/TestHooks.h"

#include "kit/base/Localization.h"
#include "kit/base/NotificationCenter.h"
#include "kit/base/RunLoop.h"
#include "kit/net/HttpTransport.h"
#include "kit/services/AnalyticsReporter.h"
#include "kit/services/PhotoLibrary.h"
#include "kit/services/PushClient.h"
#include "kit/services/SharingKit.h"
#include "kit/services/SystemSound.h"
#include "kit/ui/Animator.h"
#include "kit/ui/Application.h"
#include "kit/ui/Device.h"
#include "kit/ui/ImageCatalog.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Pasteboard.h"
#include "service/KXConfigManager.h"
#include "service/NetworkManager.h"
#include "service/ServiceSettings.h"

namespace kit {

Result<JsonDocument> TestHooks::parseJsonDocumentGenerically(std::string_view text)
{
    return JsonDocument::parseGenerically(text);
}

bool TestHooks::vectorParseAvailable()
{
    return JsonDocument::vectorParseAvailable();
}

Result<JsonDocument> TestHooks::parseJsonDocumentFromTape(std::string_view text)
{
    // An error here can mean that this reading leaves the text to the on-demand one, not that the
    // text is bad JSON.
    return JsonDocument::parseTape(text, nullptr);
}

Result<JsonDocument> TestHooks::parseJsonDocumentOnDemand(std::string_view text)
{
    return JsonDocument::parseOnDemand(text);
}

void TestHooks::resetRunLoop()
{
    // Dropped tasks never run, so a ScriptedTransport answer still waiting in the loop is lost
    // with them.
    RunLoop::main().reset();
}

void TestHooks::resetNotificationCenter()
{
    // Takes ServiceTest's own observer too: called in mid-test, it stops `notifications` from
    // filling.
    NotificationCenter::defaultCenter().reset();
}

void TestHooks::resetLocalization()
{
    Localization::shared().reset();
}

void TestHooks::resetKeyboard()
{
    Keyboard::reset();
}

void TestHooks::resetPasteboard()
{
    Pasteboard::general().reset();
}

void TestHooks::resetApplication()
{
    Application::sharedApplication().reset();
}

void TestHooks::resetAnimator()
{
    Animator::shared().reset();
}

void TestHooks::resetDevice()
{
    Device::currentDevice().reset();
}

void TestHooks::resetImageCatalog()
{
    ImageCatalog::shared().reset();
}

void TestHooks::resetAnalyticsReporter()
{
    AnalyticsReporter::shared().reset();
}

void TestHooks::resetPushClient()
{
    PushClient::shared().reset();
}

void TestHooks::resetSharingKit()
{
    SharingKit::shared().reset();
}

void TestHooks::resetPhotoLibrary()
{
    PhotoLibrary::shared().reset();
}

void TestHooks::clearPlayedSounds()
{
    SystemSound::clearPlayedSounds();
}

void TestHooks::resetNetworkManager()
{
    // Pointers from noticeAlert() or updateAlert() came from the manager dropped here; fetch them
    // again afterwards.
    NetworkManager::resetManager();
}

void TestHooks::setNetworkTransport(std::shared_ptr<HttpTransport> transport)
{
    NetworkManager::setTransport(std::move(transport));
}

void TestHooks::setNetworkAlertViewFactory(ServiceAlertView::Factory factory)
{
    NetworkManager::setInitialAlertViewFactory(std::move(factory));
}

void TestHooks::resetServiceSettings()
{
    // Settings put in with setCurrent() are dropped as well, so a service test that calls this
    // loses its test settings.
    ServiceSettings::reset();
}

void TestHooks::resetConfigManager()
{
    KXConfigManager::resetSharedInstance();
}

}
