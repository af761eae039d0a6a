/*
 * Checks which addresses kit::SystemURLOpener passes on and what the user is shown when it
 * declines one. Both tests walk a table of addresses. The first asks canOpenURL alone; the second
 * calls openURL, reads the alert it leaves on screen and then dismisses it, so the next row starts
 * with none.
 */
#include "kit/services/SystemURLOpener.h"
#include "kit/base/Format.h"
#include "kit/base/Localization.h"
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
    struct Case {
        const char* url;
        std::string message;
    } cases[] = {
        // A store's page: no program here opens it, which says more than its address.
        { "itms-apps://store.example/app/id42", kit::localizedString("open_url_store_message") },
        { "ITMS://store.example/app/id42", kit::localizedString("open_url_store_message") },
        { "file:///etc/passwd", kit::format(kit::localizedString("open_url_refused_message"), { std::string("file:///etc/passwd") }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_FALSE(kit::SystemURLOpener::openURL(c.url));
        auto alerts = kit::AlertView::visibleAlertViews();
        // ASSERT rather than EXPECT, since alerts[0] below does not exist in an empty list.
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->title(), kit::localizedString("open_url_refused_title"));
        EXPECT_EQ(alerts[0]->message(), c.message);
        alerts[0]->tapButtonAtIndex(0);
        // Time moves on half a second before the list is read again; an alert still showing would
        // make the next row count two.
        advance(0.5);
        EXPECT_TRUE(kit::AlertView::visibleAlertViews().empty());
    }
}

}
