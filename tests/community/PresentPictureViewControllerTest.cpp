/*
 * Drives a full-screen picture pager through its public accessors, on a test clock and a scripted
 * transport in place of real time and network. The fixture installs its own shared image loader
 * before a viewer exists, present() puts a viewer over a plain root controller, and page() and
 * loaded() look into the pager's cells. Opening, turning, paging and closing finish in animations,
 * so the tests move time on with advance() and call settle() before they read the end state. The
 * expected sizes and offsets rest on a window of 320 by 568 points.
 */
#include "community/PresentPictureViewController.h"

#include "community/CollectionViewImageCell.h"
#include "kit/base/NotificationCenter.h"
#include "kit/images/ImageLoader.h"
#include "kit/ui/Application.h"
#include "kit/ui/Device.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResPicture.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/TestPictures.h"
#include "tests/support/ViewQuery.h"
#include "ui/CircleProgressView.h"

#include <gtest/gtest.h>
#include <numbers>

namespace {

using Answer = kit::ScriptedTransport::Answer;

class PictureViewerTest : public testsupport::ScreenTest {
protected:
    void SetUp() override
    {
        // The base must be set up first: tempRoot and transport are inherited from it and go into
        // the loader's configuration below.
        ScreenTest::SetUp();
        kit::ImageLoader::Configuration configuration;
        configuration.diskFolder = tempRoot / "images";
        configuration.transport = transport;
        kit::ImageLoader::setShared(kit::ImageLoader::create(configuration));
        auto png = testsupport::pngOfColor(40, 30, 200);
        // Answers are chosen by a piece of the URL. This one covers p0.png, p1.png and so on;
        // pictures named "broken" begin with another letter and meet the connection failure below
        // instead.
        transport->on("img.kaxolin.test/p", Answer::text(std::string(png.begin(), png.end()), "image/png"));
        transport->on("img.kaxolin.test/broken", Answer::failure(kit::URLError::CannotConnectToHost));
    }
    void TearDown() override
    {
        // Some tests end with their viewer still up. It is taken down while the window is still
        // there, and without animation, because a fade would need the test clock to run on before
        // the viewer left.
        for (auto* shown : kit::ViewQuery::findViewsOfClass<PresentPictureViewController>(*window, false))
            shown->dismissAnimated(false);
        ScreenTest::TearDown();
        // The shared loader outlives a single test, so it is cleared to keep this test's transport
        // and temporary folder from reaching the next one.
        kit::ImageLoader::setShared(nullptr);
    }
    // The number in a URL is the picture's zero-based page index: a count of 3 gives p0.png,
    // p1.png and p2.png. A count of 0 gives an empty list.
    static std::vector<std::shared_ptr<ResPicture>> pictures(int count, const std::string& name = "p")
    {
        std::vector<std::shared_ptr<ResPicture>> list;
        for (int i = 0; i < count; ++i) {
            auto picture = std::make_shared<ResPicture>();
            picture->setOriginal("https://img.kaxolin.test/" + name + std::to_string(i) + ".png");
            list.push_back(picture);
        }
        return list;
    }
    // Index and pictures are both set before presentView(). The index is zero-based, so present(5,
    // 2) opens on the page that the counter calls "3/5". The viewer is returned with its opening
    // fade still to run; callers advance the clock by 0.25 before they use the pager.
    std::shared_ptr<PresentPictureViewController> present(int count, long index, const std::string& name = "p")
    {
        below = std::make_shared<kit::ViewController>();
        keep(below);
        window->setRootViewController(below);
        auto viewer = std::make_shared<PresentPictureViewController>();
        viewer->setCurrentPageIndex(index);
        viewer->setPictures(pictures(count, name));
        viewer->presentView();
        return viewer;
    }
    // Null when the pager has no cell for that index at the moment, or has one of another class.
    // Callers dereference the result only after an ASSERT or a successful loaded() for the same
    // page.
    std::shared_ptr<CollectionViewImageCell> page(PresentPictureViewController& viewer, long index)
    {
        return std::dynamic_pointer_cast<CollectionViewImageCell>(viewer.displayView()->cellForItemAtIndexPath(kit::IndexPath::forItem(index, 0)));
    }
    // Runs until the page's spinner has stopped (the loader decodes on threads of its own).
    bool loaded(PresentPictureViewController& viewer, long index)
    {
        // The cell is looked up again on each pass, and a missing one counts as not loaded yet. A
        // stopped spinner does not prove success, since a failed picture stops it too; tests check
        // the image separately.
        return runUntil([&] {
            settle();
            auto cell = page(viewer, index);
            return cell && cell->indicatorView()->isHidden();
        });
    }

    // The screen the viewer shows over.
    std::shared_ptr<kit::ViewController> below;
};

TEST_F(PictureViewerTest, OpensOnTheTappedPictureCountsPagesAndClosesOnATap)
{
    auto viewer = present(5, 2);
    // The black ground fades in first; the pager shows once it has.
    EXPECT_TRUE(viewer->displayView()->isHidden());
    EXPECT_EQ(viewer->frame(), window->bounds());
    EXPECT_FALSE(kit::Application::sharedApplication().isStatusBarHidden());
    advance(0.25);
    settle();
    EXPECT_FALSE(viewer->displayView()->isHidden());
    EXPECT_TRUE(kit::Application::sharedApplication().isStatusBarHidden());
    EXPECT_EQ(viewer->glassColorView().backgroundColor(), kit::Color::blackColor());
    EXPECT_EQ(viewer->countDispalyLabel()->text(), "3/5");
    EXPECT_DOUBLE_EQ(viewer->displayView()->contentOffset().x, 2 * 320);
    viewer->layoutIfNeeded();
    const auto counter = viewer->countDispalyLabel()->frame();
    EXPECT_DOUBLE_EQ(counter.maxX(), 320 - 20);
    EXPECT_DOUBLE_EQ(counter.y(), 20);

    // The page spins until its picture has come, then shows it whole.
    auto shown = page(*viewer, 2);
    ASSERT_TRUE(shown);
    // This has to be checked before loaded() runs, which waits for the very same spinner to be
    // hidden.
    EXPECT_FALSE(shown->indicatorView()->isHidden());
    ASSERT_TRUE(loaded(*viewer, 2));
    EXPECT_TRUE(page(*viewer, 2)->imageView()->image());
    EXPECT_EQ(page(*viewer, 2)->imageView()->contentMode(), kit::ContentMode::ScaleAspectFit);

    // A swipe to the last page.
    auto& pager = *viewer->displayView();
    pager.beginDragging();
    // The drag moves the offset by 600, from 640 to 1240, which is 40 short of the last page at 4
    // * 320 = 1280. The fling on release has to cover the rest.
    pager.dragBy({ -2 * 320 + 40, 0 });
    pager.endDragging({ -800, 0 });
    advance(0.5);
    settle();
    EXPECT_EQ(viewer->countDispalyLabel()->text(), "5/5");

    // A tap anywhere closes it with a fade, and brings the status bar back.
    ASSERT_TRUE(kit::ViewQuery::tap(viewer->contentView()));
    // The status bar is back and alpha is already 0 right after the tap, but the viewer stays in
    // the view tree until the 0.25 fade has run. It must not be removed earlier, or the fade would
    // not be seen.
    EXPECT_FALSE(kit::Application::sharedApplication().isStatusBarHidden());
    EXPECT_TRUE(viewer->superview());
    EXPECT_DOUBLE_EQ(viewer->alpha(), 0);
    advance(0.25);
    settle();
    EXPECT_FALSE(viewer->superview());
}

TEST_F(PictureViewerTest, OnePictureStillBouncesAndALogoutCloses)
{
    auto viewer = present(1, 0);
    advance(0.25);
    settle();
    EXPECT_EQ(viewer->countDispalyLabel()->text(), "1/1");
    // With a single page the content is no wider than the pager, so without this flag a sideways
    // drag would not move at all.
    EXPECT_TRUE(viewer->displayView()->alwaysBounceHorizontal());
    EXPECT_TRUE(viewer->displayView()->isPagingEnabled());
    kit::NotificationCenter::defaultCenter().post(kNotificationLogout);
    advance(0.25);
    settle();
    EXPECT_FALSE(viewer->superview());
    // Closing has to end the orientation notifications that an open viewer turns on; the turning
    // test asserts that they are on while it shows.
    EXPECT_FALSE(kit::Device::currentDevice().isGeneratingDeviceOrientationNotifications());
}

TEST_F(PictureViewerTest, TurningTheDeviceTurnsOnlyThePager)
{
    auto viewer = present(3, 1);
    advance(0.25);
    settle();
    ASSERT_TRUE(kit::Device::currentDevice().isGeneratingDeviceOrientationNotifications());
    const auto counter = viewer->countDispalyLabel()->frame();
    struct Case {
        kit::DeviceOrientation turn;
        long orientation;
        kit::Size pagerSize;
        double angle;
    };
    // The cases share one viewer, so their order matters. FaceUp follows LandscapeLeft and expects
    // the same orientation 3, size and angle: lying flat must leave the last turn in place.
    const std::vector<Case> cases = {
        { kit::DeviceOrientation::LandscapeLeft, 3, { 568, 320 }, std::numbers::pi / 2 },
        { kit::DeviceOrientation::FaceUp, 3, { 568, 320 }, std::numbers::pi / 2 },
        { kit::DeviceOrientation::PortraitUpsideDown, 2, { 320, 568 }, std::numbers::pi },
        { kit::DeviceOrientation::Portrait, 1, { 320, 568 }, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.turn));
        kit::Device::currentDevice().setOrientation(c.turn);
        advance(0.25);
        settle();
        EXPECT_EQ(viewer->orientation(), c.orientation);
        // Bounds are compared, not the frame, because the pager is rotated by a transform: a
        // quarter turn keeps bounds of 568 by 320 while the frame would be 320 by 568.
        EXPECT_EQ(viewer->displayView()->bounds().size, c.pagerSize);
        EXPECT_EQ(viewer->displayView()->transform(), kit::AffineTransform::makeRotation(c.angle));
        EXPECT_EQ(viewer->countDispalyLabel()->frame(), counter);
        EXPECT_EQ(viewer->frame(), window->bounds());
        EXPECT_EQ(viewer->countDispalyLabel()->text(), "2/3");
    }
}

TEST_F(PictureViewerTest, SwipesCountPagesOfTheWidthThePagerHasInEveryTurn)
{
    struct Case {
        kit::DeviceOrientation turn;
        double pageWidth;
    };
    const std::vector<Case> cases = {
        { kit::DeviceOrientation::LandscapeLeft, 568 },
        { kit::DeviceOrientation::LandscapeRight, 568 },
        { kit::DeviceOrientation::PortraitUpsideDown, 320 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.turn));
        // The device is set upright before the viewer opens, since the case before may have left
        // it turned and this test is about turning an open viewer.
        kit::Device::currentDevice().setOrientation(kit::DeviceOrientation::Portrait);
        auto viewer = present(5, 0);
        advance(0.25);
        settle();
        kit::Device::currentDevice().setOrientation(c.turn);
        advance(0.25);
        settle();
        auto& pager = *viewer->displayView();
        // Each swipe drags a page and a bit, and flings on to the page after.
        const std::vector<std::pair<std::string, double>> swipes = { { "3/5", 2 }, { "5/5", 4 } };
        for (const auto& [counter, page] : swipes) {
            pager.beginDragging();
            // In landscape the first drag goes to 568 + 40 = 608, just past page 1, and the fling
            // lands on page 2 at 1136, counted "3/5". The second goes from 1136 to 1744 and lands
            // on page 4 at 2272. A count that used 320 as the page width would be wrong here.
            pager.dragBy({ -(c.pageWidth + 40), 0 });
            pager.endDragging({ -800, 0 });
            advance(0.5);
            settle();
            EXPECT_DOUBLE_EQ(pager.contentOffset().x, page * c.pageWidth);
            EXPECT_EQ(viewer->countDispalyLabel()->text(), counter);
        }
        // Upright again, the pager stays on the page it showed.
        kit::Device::currentDevice().setOrientation(kit::DeviceOrientation::Portrait);
        advance(0.25);
        settle();
        EXPECT_EQ(viewer->countDispalyLabel()->text(), "5/5");
        // The offset is rescaled to the new width, not kept: page 4 was at 4 * 568 = 2272 in
        // landscape and is at 1280 now.
        EXPECT_DOUBLE_EQ(pager.contentOffset().x, 4 * 320);
        viewer->dismissAnimated(false);
        settle();
    }
}

TEST_F(PictureViewerTest, APictureThatFailsTwiceStopsSpinningAndSaysSo)
{
    auto viewer = present(2, 0, "broken");
    advance(0.25);
    settle();
    ASSERT_TRUE(loaded(*viewer, 0)) << "the spinner stops after the second attempt";
    EXPECT_EQ(page(*viewer, 0)->imageView()->image(), kit::Image::imageNamed("news_image_placeholder"));
    // The "0" in the URL keeps requests for the second picture, broken1.png, out of the count.
    EXPECT_EQ(callsTo("img.kaxolin.test/broken0"), 2u) << "tried once more";
}

}
