#pragma once

#include "kit/net/ReachabilityMonitor.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/ViewController.h"
#include "tests/support/ScriptedTransport.h"
#include "tests/support/UITest.h"

#include <atomic>
#include <memory>
#include <string>

namespace testsupport {

// The UI fixture plus the service client on a scripted transport and a network monitor the test
// switches (reachable until told otherwise), for screens that load through request classes. A call
// is answered by the test's rules (transport->on) first, else from the answer file of its operation
// path (tests/data/answers/<operation path>.json, see testsupport::AnswerFiles) when there is one,
// else it stays open. The network manager's alerts are RecordingAlertViews.
class ScreenTest : public UITest {
protected:
    using Answer = kit::ScriptedTransport::Answer;

    void SetUp() override;
    void TearDown() override;

    // Runs the loop until answers being decoded have come back and nothing more is queued now.
    void settle();
    // Shows the screen as the root of a navigation controller in the window.
    void show(const std::shared_ptr<kit::ViewController>&);
    // A finger that pulls the content down (positive) or up (negative) by the distance and lifts.
    static void pull(kit::ScrollView&, double distance);
    std::string dump(kit::View&);

    std::shared_ptr<kit::ScriptedTransport> transport;
    std::atomic<bool> reachable = true;
    std::shared_ptr<kit::ReachabilityMonitor> monitor;
};

}

// The name the shared screens' tests know it by.
namespace uitest {
using testsupport::ScreenTest;
}
