/*
 * Pins down the layout and tap behaviour of the empty view and of its login variant. Each test
 * gets its view from place(), which lays it out once at 320 x 500, then changes one thing, lays it
 * out again and compares frames with numbers worked out by hand. Because of that first pass, a
 * change to a subview shows in the frames only after another layoutIfNeeded. The tap test counts
 * delegate calls through a small recorder.
 */
#include "kit/ui/ImageCatalog.h"
#include "kit/ui/Window.h"
#include "tests/support/UITest.h"
#include "tests/support/ViewQuery.h"
#include "ui/EmptyLoginView.h"
#include "ui/LargeClickZoneButton.h"

namespace uitest {
namespace {

class TapRecorder : public RefreshDataEmptyViewDelegate {
public:
    void refreshDataEmptyViewViewDidTappedToLogin(DataEmptyView&) override { ++logins; }
    void refreshDataEmptyViewViewDidTappedToRefresh(DataEmptyView&) override { ++refreshes; }
    int logins = 0;
    int refreshes = 0;
};

class EmptyViewTest : public testsupport::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // The 60 x 40 size feeds the expected picture frames: centred in 320 it starts at x = 130,
        // and its top is 55 above the text, 40 for itself and 15 for the gap.
        kit::ImageCatalog::shared().registerImage("empty_picture", { 60, 40 });
    }
    // An empty view of 320 x 500 in the window, titled with four CJK characters (48 x 15).
    template<typename T>
    std::shared_ptr<T> place()
    {
        auto view = std::make_shared<T>(kit::Rect { 0, 0, 320, 500 });
        view->setTitle("暂无数据");
        window->addSubview(view);
        view->layoutIfNeeded();
        return view;
    }
};

TEST_F(EmptyViewTest, TextAndButtonsGatherByPictureAndButtonOnEveryScreen)
{
    struct Case {
        kit::Size screen;
        bool picture;
        bool button;
        double textTop;
    };
    for (const auto& c : std::vector<Case> {
             { { 320, 568 }, false, true, 192.5 }, // two fifths of 500, less half the line
             { { 320, 568 }, true, true, 242.5 }, // half the height
             { { 320, 568 }, true, false, 292.5 }, // three fifths
             { { 414, 736 }, true, false, 282.5 }, // 10 points higher
             { { 320, 480 }, true, false, 309.5 }, // 17 points lower
             { { 320, 480 }, false, false, 192.5 },
         }) {
        useScreen(c.screen);
        auto view = place<DataEmptyView>();
        if (c.picture)
            view->imageView().setImage(kit::Image::imageNamed("empty_picture"));
        view->refreshButton().setHidden(!c.button);
        // place() has already laid the view out, so it is marked again here; otherwise the new
        // picture and the button's state might not reach the frames.
        view->setNeedsLayout();
        view->layoutIfNeeded();
        SCOPED_TRACE(kit::toString(c.screen));
        EXPECT_EQ(view->titleLabel().frame(), (kit::Rect { 136, c.textTop, 48, 15 }));
        if (c.picture) {
            EXPECT_EQ(view->imageView().frame(), (kit::Rect { 130, c.textTop - 55, 60, 40 }));
        }
        // The button's frame follows also while it is hidden: 15 points below the text.
        EXPECT_EQ(view->refreshButton().frame(), (kit::Rect { 115, c.textTop + 30, 90, 30 }));
        // The window is shared by all cases, so the view leaves it before the next one is placed.
        view->removeFromSuperview();
    }
}

TEST_F(EmptyViewTest, YOffsetEnlargesTheHeightOfTheLayout)
{
    auto view = place<DataEmptyView>();
    view->setYOffset(50);
    view->layoutIfNeeded();
    // The text sits at two fifths of 500 + 50, which is 220, less half the 15 point line: 212.5
    // instead of 192.5. No setNeedsLayout comes before, so setYOffset has to ask for the layout
    // itself.
    EXPECT_EQ(view->titleLabel().frame().y(), 212.5);
}

TEST_F(EmptyViewTest, TheTitleIsKeptApartFromTheLabel)
{
    auto view = place<DataEmptyView>();
    EXPECT_EQ(view->titleLabel().font(), kit::Font::systemFontOfSize(12));
    EXPECT_EQ(view->titleLabel().textColor(), kit::Color::whiteColor());
    view->titleLabel().setText("请求失败");
    EXPECT_EQ(view->title(), "暂无数据");
    view->setTitleLabelColor(kit::Color::colorWithHexRGB("BEC3C5"));
    EXPECT_EQ(view->titleLabel().textColor(), kit::Color::colorWithHexRGB("BEC3C5"));

    // No title: an empty label, the buttons gather about the text's place.
    view->setTitle(std::nullopt);
    view->layoutIfNeeded();
    EXPECT_EQ(view->titleLabel().frame(), (kit::Rect { 160, 200, 0, 0 }));
    // The text's place is 200 and the label has no height, so only the 15 point gap is added.
    EXPECT_EQ(view->refreshButton().frame().y(), 215);
}

TEST_F(EmptyViewTest, TapsReachTheDelegateOnlyWhenThereIsOne)
{
    auto view = place<EmptyLoginView>();
    view->setIsShowLoginButton(false);
    // No delegate is set yet: the tap must still land on the button, and it is not counted later,
    // as refreshes is 1 after the next tap.
    EXPECT_TRUE(kit::ViewQuery::tap(view->refreshButton()));
    auto recorder = std::make_shared<TapRecorder>();
    view->setDelegate(recorder);
    kit::ViewQuery::tap(view->refreshButton());
    EXPECT_EQ(recorder->refreshes, 1);
    view->setIsShowLoginButton(true);
    kit::ViewQuery::tap(view->loginButton());
    EXPECT_EQ(recorder->logins, 1);
    EXPECT_EQ(recorder->refreshes, 1);
    // Drops the test's own reference to the recorder; the button must go on taking taps
    // afterwards.
    recorder.reset();
    EXPECT_TRUE(kit::ViewQuery::tap(view->loginButton()));
}

TEST_F(EmptyViewTest, TheLoginButtonTakesTheRefreshButtonsPlace)
{
    auto view = place<EmptyLoginView>();
    EXPECT_TRUE(view->isShowLoginButton());
    EXPECT_FALSE(view->loginButton().isHidden());
    EXPECT_TRUE(view->refreshButton().isHidden());
    EXPECT_EQ(view->loginButton().currentTitle(), "登录");
    EXPECT_EQ(view->loginButton().layer().cornerRadius(), 3);
    EXPECT_EQ(view->loginButton().layer().borderWidth(), 0.5);
    // Centred where the refresh button is (115, 222.5, 90, 30).
    EXPECT_EQ(view->loginButton().frame(), (kit::Rect { 115, 222.5, 90, 30 }));

    view->setIsShowLoginButton(false);
    view->layoutIfNeeded();
    EXPECT_TRUE(view->loginButton().isHidden());
    EXPECT_FALSE(view->refreshButton().isHidden());
    EXPECT_EQ(view->refreshButton().frame(), (kit::Rect { 115, 222.5, 90, 30 }));

    // With a picture, the login button moves the text from half to three fifths of the height.
    view->imageView().setImage(kit::Image::imageNamed("empty_picture"));
    view->setNeedsLayout();
    view->layoutIfNeeded();
    // The visible refresh button keeps the text at half the height, 250 - 7.5. Showing the login
    // button hides the refresh button, which gives the layout of a picture without a button: 300 -
    // 7.5.
    EXPECT_EQ(view->titleLabel().frame().y(), 242.5);
    view->setIsShowLoginButton(true);
    view->layoutIfNeeded();
    EXPECT_EQ(view->titleLabel().frame().y(), 292.5);
}

}
}
