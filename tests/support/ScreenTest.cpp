#include "tests/support/ScreenTest.h"

#include "kit/base/DispatchQueue.h"
#include "kit/base/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "service/NetworkManager.h"
#include "service/ServiceSettings.h"
#include "tests/support/RecordingAlertView.h"
#include "tests/support/TestHooks.h"
#include "tests/support/TestSettings.h"
#include "tests/support/ViewTreeDump.h"
#include "ui/BaseNavigationController.h"

namespace testsupport {

void ScreenTest::SetUp()
{
    UITest::SetUp();
    ServiceSettings::setCurrent(testSettings());
    transport = kit::ScriptedTransport::create();
    transport->answerFromFiles(ServiceSettings::current().apiRoot);
    kit::TestHooks::setNetworkTransport(transport);
    kit::TestHooks::setNetworkAlertViewFactory(&RecordingAlertView::make);
    kit::TestHooks::resetNetworkManager();
    kit::TestHooks::resetConfigManager();
    monitor = kit::ReachabilityMonitor::create([this] {
        return reachable ? kit::ReachabilityMonitor::Status::Reachable : kit::ReachabilityMonitor::Status::NotReachable;
    });
    monitor->startMonitoring();
    NetworkManager::manager().unauth()->setNetwork(monitor);
}

void ScreenTest::TearDown()
{
    window->setRootViewController(nullptr);
    kit::HttpClient::processingQueue()->waitUntilIdle();
    kit::RunLoop::main().runPending();
    kit::TestHooks::setNetworkTransport(nullptr);
    kit::TestHooks::setNetworkAlertViewFactory(nullptr);
    kit::TestHooks::resetNetworkManager();
    kit::TestHooks::resetConfigManager();
    kit::TestHooks::resetServiceSettings();
    UITest::TearDown();
}

void ScreenTest::settle()
{
    for (int i = 0; i < 20; ++i) {
        kit::HttpClient::processingQueue()->waitUntilIdle();
        kit::RunLoop::main().runPending();
    }
}

void ScreenTest::show(const std::shared_ptr<kit::ViewController>& screen)
{
    window->setRootViewController(std::make_shared<BaseNavigationController>(screen));
    runPending();
}

void ScreenTest::pull(kit::ScrollView& scroll, double distance)
{
    scroll.beginDragging();
    scroll.dragBy({ 0, distance });
    scroll.endDragging();
}

std::string ScreenTest::dump(kit::View& view)
{
    return kit::ViewTreeDump::dump(view);
}

}
