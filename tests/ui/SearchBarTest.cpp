/*
 * Lays out a SearchBarView in the test window and checks its geometry, then drives it in and out
 * of editing. A cover with a magnifier and a label lies over the text field at rest; starting to
 * edit fades it out and finishing brings it back. View properties take their final values at once,
 * while hiding the cover waits for the fade, so the checks fall on both sides of advance().
 */
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Layer.h"
#include "kit/ui/Window.h"
#include "tests/support/UITest.h"
#include "tests/support/ViewQuery.h"
#include "ui/HNTextField.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/SearchBarView.h"

#include <vector>

namespace uitest {
namespace {

class SearchBarTest : public testsupport::UITest {
protected:
    // The layout is forced here, so callers can read frames straight away.
    std::shared_ptr<SearchBarView> place(double width)
    {
        auto bar = std::make_shared<SearchBarView>(kit::Rect { 0, 64, width, 44 });
        window->addSubview(bar);
        bar->layoutIfNeeded();
        return bar;
    }
};

TEST_F(SearchBarTest, TheCoverOverhangsTheWhiteFieldAndCentresItsContent)
{
    for (double width : { 320.0, 375.0 }) {
        SCOPED_TRACE(width);
        useScreen({ width, width == 320 ? 568.0 : 667.0 });
        auto bar = place(width);
        EXPECT_EQ(bar->bgView().frame(), (kit::Rect { 10, 7, width - 20, 30 }));
        EXPECT_EQ(bar->coverView().frame(), (kit::Rect { 9, 7, width - 18, 30 }));
        // At 320 the field is 254 wide and ends at 46 + 254 = 300, the width of the white field.
        EXPECT_EQ(bar->textField().frame(), (kit::Rect { 46, 5, width - 66, 20 }));
        EXPECT_EQ(bar->searchTypeButton().frame(), (kit::Rect { 0, 0, 46, 30 }));
        EXPECT_EQ(bar->iconImageView().frame(), (kit::Rect { 38, 13, 6, 4 }));
        // A 13-point magnifier, 7 points, then "搜索" (24 x 15).
        EXPECT_EQ(bar->imageContentView().frame(), (kit::Rect { (width - 18 - 44) / 2, 0, 44, 30 }));
        EXPECT_EQ(bar->searchImageView().frame(), (kit::Rect { 0, 8.5, 13, 13 }));
        EXPECT_EQ(bar->searchLabel().frame(), (kit::Rect { 20, 7.5, 24, 15 }));
        EXPECT_EQ(bar->textField().placeholder(), "搜索");
        EXPECT_EQ(bar->textField().textEdgeInsets(), (kit::EdgeInsets { 0, 10, 0, 0 }));
        bar->removeFromSuperview();
    }
}

TEST_F(SearchBarTest, EditingOpensAnEmptyFieldAndTheCoverComesBackOverTheText)
{
    auto bar = place(320);
    // At rest every tap on the field lands on the cover.
    kit::Point fieldCentre = bar->textField().convertPointTo(bar->textField().bounds().center(), nullptr);
    auto hit = window->hitTest(fieldCentre, nullptr);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit.get() == &bar->coverView() || hit->isDescendantOfView(&bar->coverView()));

    bar->textField().setText("龙滨");
    // The second round starts with the text the first one typed, so emptying is checked on text
    // set by code and on typed text.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        bar->startEditingAnimation();
        EXPECT_TRUE(bar->textField().isFirstResponder());
        EXPECT_EQ(bar->textField().text(), "");
        EXPECT_EQ(bar->coverView().alpha(), 0);
        EXPECT_EQ(bar->searchLabel().alpha(), 0);
        EXPECT_EQ(bar->imageContentView().frame().x(), 0);
        // The cover stays unhidden until the fade is over; hiding it at once would cut the
        // animation short.
        EXPECT_FALSE(bar->coverView().isHidden());
        ASSERT_TRUE(bar->coverView().layer().animationForKey("opacity"));
        EXPECT_EQ(bar->coverView().layer().animationForKey("opacity")->duration, 0.25);
        advance(0.25);
        EXPECT_TRUE(bar->coverView().isHidden());
        // A hidden view takes no hits, so the same point now reaches the field.
        EXPECT_EQ(window->hitTest(fieldCentre, nullptr).get(), &bar->textField());

        bar->textField().insertText("岚湾城");
        bar->textField().endEditing(true);
        bar->finishEditingAnimation();
        EXPECT_FALSE(bar->coverView().isHidden());
        EXPECT_EQ(bar->coverView().alpha(), 1);
        // (320 - 18 - 44) / 2 = 129, the centred place it had at rest.
        EXPECT_EQ(bar->imageContentView().frame().x(), 129);
        advance(0.25);
        EXPECT_EQ(bar->textField().text(), "岚湾城");
    }
}

}
}
