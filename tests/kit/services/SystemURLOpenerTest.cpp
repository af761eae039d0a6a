#include "kit/services/SystemURLOpener.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Window.h"
#include "tests/support/UITest.h"

#include <gtest/gtest.h>

namespace {

class SystemURLOpenerTest : public testsupport::UITest { };

TEST_F(SystemURLOpenerTest, OnlyWebAddressesGoToTheDesktop)
{
    struct Case {
        const char* url;
        bool handedOver;
    };
    const Case cases[] = {
        { "https://www.kaxolin.invalid/api/duty.html", true },
        { "HTTP://www.kaxolin.invalid/", true },
        { "itms-apps://store.example/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=42", false },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "not an address", false },
        { "", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(kit::SystemURLOpener::canOpenURL(c.url), c.handedOver);
    }
}

TEST_F(SystemURLOpenerTest, ARefusedAddressIsToldToTheUser)
{
    EXPECT_FALSE(kit::SystemURLOpener::openURL("itms-apps://store.example/app/id42"));
    auto alerts = kit::AlertView::visibleAlertViews();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0]->message().value_or("").find("itms-apps://store.example/app/id42"), std::string::npos);
    alerts[0]->tapButtonAtIndex(0);
    EXPECT_TRUE(kit::AlertView::visibleAlertViews().empty());
}

}
