// The news feeds against the whole stand-in over loopback, with the real libcurl transport: the hot
// feed with its pictures, a post's pictures in the viewer, and an author followed whose posts then
// fill the followed users' feed.
#include "community/CollectionViewImageCell.h"
#include "community/HotNewsViewController.h"
#include "community/MyFollowNewsViewController.h"
#include "community/NewsCell.h"
#include "community/NewsCellView.h"
#include "community/NewsImageView.h"
#include "community/PresentPictureViewController.h"
#include "kit/ui/ActionSheet.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "service/NetworkManager.h"
#include "service/models/ResNews.h"
#include "service/models/ResUser.h"
#include "service/models/ResUserSession.h"
#include "tests/standin/ScreenEndToEndTest.h"
#include "tests/standin/WorldReads.h"
#include "tests/support/ViewQuery.h"
#include "ui/BaseNavigationController.h"
#include "ui/CircleProgressView.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/RefreshTableView.h"

#include <gtest/gtest.h>

namespace {

// Drives the hot feed, the picture viewer and the followed users' feed by taps, and checks what
// their cells show. Each screen is set as the window's root and given time to start, and its list
// request is waited for before rows are read. The single test passes its findings along: a row
// with enough pictures leads to the viewer, and the author followed from the hot feed is the one
// searched for in the second feed. The row helper serves both feeds, since the followed feed's
// controller can be passed as a HotNewsViewController.
class NewsEndToEndTest : public standintest::ScreenEndToEndTest {
protected:
    // A failed assertion can end the test with the viewer still open, so whatever viewer is found
    // is dismissed here without animation before time is moved on.
    void releaseScreens() override
    {
        for (auto* viewer : kit::ViewQuery::findViewsOfClass<PresentPictureViewController>(*window, false))
            viewer->dismissAnimated(false);
        advance(3);
    }

    // Scrolls to the row and lays the table out first, so that the cell asked for is one on
    // screen. The result is null when there is no cell or it is not a NewsCell, so callers check
    // it.
    static std::shared_ptr<NewsCell> row(HotNewsViewController& feed, long index)
    {
        feed.tableView().scrollToRowAtIndexPath({ 0, index }, kit::TableViewScrollPosition::Top, false);
        feed.tableView().layoutIfNeeded();
        return std::dynamic_pointer_cast<NewsCell>(feed.tableView().cellForRowAtIndexPath({ 0, index }));
    }
    // An image view that still has the placeholder counts as not loaded, just like an empty one.
    static bool showsPicture(const kit::ImageView& view)
    {
        return view.image() && view.image() != kit::Image::imageNamed("news_image_placeholder");
    }
};

TEST_F(NewsEndToEndTest, HotFeedPicturesViewerAndAFollowSeenInTheFollowedFeed)
{
    signIn(1);
    const std::string me = NetworkManager::manager().session()->userId().value_or("");
    auto feed = std::make_shared<HotNewsViewController>();
    window->setRootViewController(std::make_shared<BaseNavigationController>(feed));
    runPending();
    advance(HotNewsViewController::FirstLoadDelay);
    waitFor("/v1/dongtai/hot?page=1&per_page=30", 1);
    ASSERT_GT(rows(feed->tableView()), 0);

    // A post with pictures: its grid loads them from the stand-in.
    long withPictures = -1;
    // Two pictures are the least that will do, because the second one is tapped below. The index
    // stays -1 when no row qualifies, which the assertion after the loop catches.
    for (long r = 0; r < rows(feed->tableView()) && withPictures < 0; ++r) {
        auto cell = row(*feed, r);
        if (cell && cell->newsCellView()->newsImageView()->imageViews().size() >= 2)
            withPictures = r;
    }
    ASSERT_GE(withPictures, 0);
    auto cell = row(*feed, withPictures);
    auto grid = cell->newsCellView()->newsImageView();
    const size_t count = grid->imageViews().size();
    auto first = grid->imageViews()[0];
    ASSERT_TRUE(runUntil([&] {
        runPending();
        return showsPicture(*first);
    })) << "the grid's first picture arrives";

    // Its second picture opens the viewer on it, which shows the full picture.
    ASSERT_TRUE(kit::ViewQuery::tap(*grid->imageViews()[1]));
    advance(0.25);
    runPending();
    auto viewers = kit::ViewQuery::findViewsOfClass<PresentPictureViewController>(*window);
    ASSERT_EQ(viewers.size(), 1u);
    auto* viewer = viewers[0];
    // The label counts from one: index 1 in a grid of three pictures reads "2/3".
    EXPECT_EQ(viewer->countDispalyLabel()->text(), "2/" + std::to_string(count));
    ASSERT_TRUE(runUntil([&] {
        runPending();
        // The cell is asked for anew on each try, and a missing one means not ready yet. A hidden
        // indicator alone is not enough; the picture must also have replaced the placeholder.
        auto page = std::dynamic_pointer_cast<CollectionViewImageCell>(viewer->displayView()->cellForItemAtIndexPath(kit::IndexPath::forItem(1, 0)));
        return page && page->indicatorView()->isHidden() && showsPicture(*page->imageView());
    })) << "the viewer's page shows its picture";
    ASSERT_TRUE(kit::ViewQuery::tap(viewer->contentView()));
    advance(0.25);
    runPending();
    EXPECT_TRUE(kit::ViewQuery::findViewsOfClass<PresentPictureViewController>(*window).empty());

    // Follow the author of a post the user does not follow yet.
    std::string author;
    for (long r = 0; r < rows(feed->tableView()) && author.empty(); ++r) {
        auto candidate = row(*feed, r);
        auto news = candidate ? candidate->newsCellView()->news() : nullptr;
        // The order matters: a null candidate gives a null news, so the first test guards every
        // dereference after it.
        if (!news || !news->user() || news->user()->isFollowed() || news->user()->userId() == me || candidate->newsCellView()->actionButton()->isHidden())
            continue;
        author = news->user()->userId().value_or("");
        ASSERT_TRUE(kit::ViewQuery::tap(*candidate->newsCellView()->actionButton()));
        runPending();
    }
    ASSERT_FALSE(author.empty());
    auto sheets = kit::ActionSheet::visibleActionSheets();
    ASSERT_EQ(sheets.size(), 1u);
    // Checks that the first button is the follow action before tapping it.
    ASSERT_EQ(sheets[0]->buttonTitleAtIndex(0), "关注");
    sheets[0]->tapButtonAtIndex(0);
    waitFor("/v1/user/follow?follow_id=" + author, 1);
    advance(2.5);

    // The followed users' feed now holds that author's posts.
    auto followed = std::make_shared<MyFollowNewsViewController>();
    window->setRootViewController(std::make_shared<BaseNavigationController>(followed));
    runPending();
    waitFor("/v1/dongtai/explore?page=1&per_page=30", 1);
    bool found = false;
    long looked = 0;
    // Page 1 is already loaded, so paging starts at 2. The count of rows looked at carries over:
    // after 30 rows without a match, the search goes on at row index 30 instead of starting again.
    for (size_t page = 2; !found; ++page) {
        for (; looked < rows(followed->tableView()) && !found; ++looked) {
            auto shown = row(*followed, looked);
            found = shown && shown->newsCellView()->news()->user()->userId() == author;
        }
        if (found || !followed->canLoading())
            break;
        followed->beginLoading();
        // The trailing "&" ends the number, so that page=2 is not taken for the start of page=20.
        waitFor("/v1/dongtai/explore?page=" + std::to_string(page) + "&", 1);
    }
    EXPECT_TRUE(found) << "a post by " << author << " in the followed feed";
}

}
