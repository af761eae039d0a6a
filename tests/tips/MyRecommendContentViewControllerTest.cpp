/*
 * Walks through the screen with the two lists of tips in one pass: the posted list on opening, the
 * bought list after a tap on its button, then the rules page pushed from the bar button. The steps
 * build on each other, so their order matters.
 */
#include "tips/MyRecommendContentViewController.h"

#include "kit/ui/BarButtonItem.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/NavigationItem.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "tips/MyBuyRecommendViewController.h"
#include "tips/MyPostRecommendViewController.h"
#include "ui/WQBProgressWebView.h"
#include "ui/WebViewController.h"

#include <gtest/gtest.h>

namespace {

class MyRecommendContentTest : public testsupport::ScreenTest {
protected:
    // The page transport is a static setting of the web view class and would outlast this test, so
    // it is cleared here.
    void TearDown() override
    {
        ScreenTest::TearDown();
        WQBProgressWebView::setPageTransport(nullptr);
    }
    template<typename T>
    size_t shown()
    {
        // A child counts if it has the type asked for and its view has a superview, so a
        // controller kept without being displayed adds nothing.
        size_t count = 0;
        for (const auto& child : screen->childViewControllers())
            count += dynamic_cast<T*>(child.get()) && child->view()->superview() ? 1 : 0;
        return count;
    }

    std::shared_ptr<MyRecommendContentViewController> screen;
};

TEST_F(MyRecommendContentTest, PostedFirstBoughtOnItsFirstTapAndTheRulesPage)
{
    // The rules page comes through the scripted transport, never from the network.
    WQBProgressWebView::setPageTransport(transport);
    screen = std::make_shared<MyRecommendContentViewController>();
    open(screen);
    settle();
    EXPECT_EQ(screen->title(), "我的竞猜");
    EXPECT_TRUE(screen->contentView().myPostRecommendButton()->isSelected());
    EXPECT_EQ(shown<MyPostRecommendViewController>(), 1u);
    EXPECT_EQ(screen->childViewControllers().size(), 1u);

    ASSERT_TRUE(kit::ViewQuery::tap(*screen->contentView().myBuyRecommendButton()));
    settle();
    EXPECT_EQ(shown<MyBuyRecommendViewController>(), 1u);
    EXPECT_EQ(shown<MyPostRecommendViewController>(), 0u);
    auto bought = screen->childViewControllers().front();
    // The selected tab again changes nothing; back and forth keeps each list.
    ASSERT_TRUE(kit::ViewQuery::tap(*screen->contentView().myBuyRecommendButton()));
    ASSERT_TRUE(kit::ViewQuery::tap(*screen->contentView().myPostRecommendButton()));
    ASSERT_TRUE(kit::ViewQuery::tap(*screen->contentView().myBuyRecommendButton()));
    settle();
    // Comparing the pointers shows that the same controller came back after the switch, not a new
    // one with equal content.
    EXPECT_EQ(screen->childViewControllers().front(), bought);

    auto item = screen->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(item);
    ASSERT_TRUE(kit::ViewQuery::findViewWithText(*item->customView(), "竞猜规则"));
    ASSERT_TRUE(kit::ViewQuery::tap(*item->customView()));
    settle();
    advance(1); // the push slides in to its end
    auto* browser = dynamic_cast<WebViewController*>(screen->navigationController()->topViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->title(), "竞猜规则");
    // 17 is the length of "jingcai_rule.html", so just the end of the address is compared.
    EXPECT_EQ(WebViewController::rulesPageURL().substr(WebViewController::rulesPageURL().size() - 17), "jingcai_rule.html");
}

}
