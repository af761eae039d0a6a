/*
 * Drives a collection view with a flow layout through a horizontal strip, a pager and a vertical
 * grid. One Tiles object is both data source and delegate: it answers the view's questions and
 * records which cells were asked for and which items were selected. The tests change Tiles or the
 * layout, then scroll, drag or touch, and compare visible paths, frames and offsets. Item sizes
 * come from the layout unless Tiles is given a size of its own.
 */
#include "kit/ui/CollectionView.h"
#include "tests/support/UITest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kit::CollectionView;
using kit::CollectionViewCell;
using kit::IndexPath;
using kit::Point;
using kit::Rect;
using kit::Size;

namespace {

class Tiles : public kit::CollectionViewDataSource, public kit::CollectionViewDelegateFlowLayout {
public:
    // The number of items in each section; the length of the vector is the number of sections.
    std::vector<long> sections { 7 };
    // Every request for a cell, in order. A path that turned up twice would mean that a cell still
    // in view had been fetched again.
    std::vector<std::string> asked;
    std::vector<std::string> selected;
    std::optional<Size> size;

    long numberOfSectionsInCollectionView(CollectionView&) override { return static_cast<long>(sections.size()); }
    long numberOfItemsInSection(CollectionView&, long s) override { return sections[static_cast<size_t>(s)]; }
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& view, const IndexPath& path) override
    {
        asked.push_back(kit::toString(path));
        return view.dequeueReusableCellWithReuseIdentifier("tile", path);
    }
    // With no size set, the question goes to the base class, and the tests that rely on this set
    // the item size on the layout instead.
    Size sizeForItemAtIndexPath(CollectionView& view, kit::CollectionViewFlowLayout& layout, const IndexPath& path) override
    {
        return size ? *size : CollectionViewDelegateFlowLayout::sizeForItemAtIndexPath(view, layout, path);
    }
    void didSelectItemAtIndexPath(CollectionView&, const IndexPath& path) override { selected.push_back(kit::toString(path)); }
};

class CountingCell : public CollectionViewCell {
public:
    using CollectionViewCell::CollectionViewCell;
    // Stays 0 for a cell that was newly made and grows each time an old one is handed out again.
    int reuses = 0;
    void prepareForReuse() override { ++reuses; }
};

class CollectionViewTest : public testsupport::UITest {
protected:
    // The identifier registered here has to be the one Tiles dequeues with, "tile".
    std::shared_ptr<CollectionView> make(Rect frame, kit::CollectionViewScrollDirection direction)
    {
        auto layout = std::make_shared<kit::CollectionViewFlowLayout>();
        layout->setScrollDirection(direction);
        auto view = std::make_shared<CollectionView>(frame, layout);
        view->registerClass<CountingCell>("tile");
        view->setDataSource(tiles);
        view->setDelegate(tiles);
        window->addSubview(view);
        return view;
    }
    // Turns paths into text such as "0-3", so that a failed comparison prints something readable.
    static std::vector<std::string> names(const std::vector<IndexPath>& paths)
    {
        std::vector<std::string> out;
        for (const auto& p : paths)
            out.push_back(kit::toString(p));
        return out;
    }

    std::shared_ptr<Tiles> tiles = std::make_shared<Tiles>();
};

// Tiles are 55 wide with 25 between them, so they start every 80 points: 0, 80, 160, 240, 320 and
// so on.
TEST_F(CollectionViewTest, AHorizontalStripShowsAndReusesOnlyTheTilesInView)
{
    auto strip = make({ 0, 11.5, 320, 55 }, kit::CollectionViewScrollDirection::Horizontal);
    strip->collectionViewLayout().setItemSize({ 55, 55 });
    strip->collectionViewLayout().setMinimumLineSpacing(25);
    strip->setContentInset({ 0, 25, 0, 25 });
    strip->reloadData();
    // The content holds the tiles and the gaps between them, 385 + 150 = 535. The content inset is
    // not part of it and only widens the range of offsets.
    EXPECT_EQ(strip->contentSize(), (Size { 7 * 55 + 6 * 25, 55 }));
    EXPECT_EQ(names(strip->indexPathsForVisibleItems()), (std::vector<std::string> { "0-0", "0-1", "0-2", "0-3" }));
    EXPECT_EQ(strip->cellForItemAtIndexPath({ 0, 1 })->frame(), (Rect { 80, 0, 55, 55 }));
    // The item exists in the data, but no cell is made for it until it comes into view.
    EXPECT_EQ(strip->cellForItemAtIndexPath({ 0, 4 }), nullptr);

    // The view now covers 100 to 420. Tile 1 (80 to 135) and tile 5 (400 to 455) are only partly
    // inside and still count as visible, while tile 0 ended at 55.
    strip->setContentOffset({ 100, 0 });
    EXPECT_EQ(names(strip->indexPathsForVisibleItems()), (std::vector<std::string> { "0-1", "0-2", "0-3", "0-4", "0-5" }));
    // Tiles 1 to 3 stayed in view and were not asked for again; only 4 and 5 are new.
    EXPECT_EQ(tiles->asked, (std::vector<std::string> { "0-0", "0-1", "0-2", "0-3", "0-4", "0-5" }));
    // Tile 0 left the view and came back as tile 4.
    auto reused = std::dynamic_pointer_cast<CountingCell>(strip->cellForItemAtIndexPath({ 0, 4 }));
    EXPECT_EQ(reused->reuses, 1);
    EXPECT_EQ(reused->reuseIdentifier(), "tile");

    // The least scrolling that shows the last tile, within the limits.
    strip->scrollToItemAtIndexPath({ 0, 6 }, kit::CollectionViewScrollPosition::None, false);
    // This is 240, the far end of the range: content width plus right inset, less the width of the
    // view.
    EXPECT_EQ(strip->contentOffset(), (Point { 535 + 25 - 320, 0 }));
    strip->scrollToItemAtIndexPath({ 0, 0 }, kit::CollectionViewScrollPosition::CenteredHorizontally, false);
    // Centring tile 0 would need 27.5 - 160 = -132.5, so the offset stops at the left inset.
    EXPECT_EQ(strip->contentOffset(), (Point { -25, 0 }));
}

TEST_F(CollectionViewTest, APagerShowsOnePagePerScreen)
{
    tiles->sections = { 3 };
    auto pager = make({ 0, 0, 320, 568 }, kit::CollectionViewScrollDirection::Horizontal);
    pager->setPagingEnabled(true);
    // A page is as high as the view, so each fills a line of its own and the line spacing is what
    // separates pages. At 0 they start exactly 320 apart; the item spacing of 10 set next has no
    // part in the offsets.
    pager->collectionViewLayout().setMinimumLineSpacing(0);
    pager->collectionViewLayout().setMinimumInteritemSpacing(10);
    // The size is set after the view was made and without a reloadData, yet the scroll below must
    // already count with it: page 2 starts at 2 × 320 = 640.
    tiles->size = Size { 320, 568 };
    pager->scrollToItemAtIndexPath({ 0, 2 }, kit::CollectionViewScrollPosition::CenteredHorizontally, false);
    EXPECT_EQ(pager->contentOffset(), (Point { 640, 0 }));
    EXPECT_EQ(names(pager->indexPathsForVisibleItems()), (std::vector<std::string> { "0-2" }));
    pager->beginDragging();
    pager->dragBy({ 100, 0 });
    // The drag brings the offset from 640 to 540, which is still nearer to page 2 than to page 1
    // at 320. The speed at release is what carries it on to page 1.
    pager->endDragging({ 500, 0 });
    EXPECT_EQ(pager->contentOffset(), (Point { 320, 0 }));
    EXPECT_EQ(names(pager->indexPathsForVisibleItems()), (std::vector<std::string> { "0-1" }));
}

TEST_F(CollectionViewTest, VerticalFlowWrapsItemsIntoRowsWithinTheSectionInsets)
{
    tiles->sections = { 5, 1 };
    auto grid = make({ 0, 0, 320, 100 }, kit::CollectionViewScrollDirection::Vertical);
    auto& layout = grid->collectionViewLayout();
    layout.setItemSize({ 100, 50 });
    layout.setMinimumInteritemSpacing(10);
    layout.setMinimumLineSpacing(5);
    layout.setSectionInset({ 10, 10, 10, 10 });
    grid->reloadData();
    // Two items fit in a row: 10 + 100 + 10 + 100, and a third would end past 310.
    EXPECT_EQ(layout.frameForItemAtIndexPath({ 0, 1 }), (Rect { 120, 10, 100, 50 }));
    // Item 4 opens the third row: 10 + 2 × (50 + 5) = 120.
    EXPECT_EQ(layout.frameForItemAtIndexPath({ 0, 4 }), (Rect { 10, 120, 100, 50 }));
    // Section 0 ends at 120 + 50 + 10 = 180, and the top inset of section 1 adds another 10.
    EXPECT_EQ(layout.frameForItemAtIndexPath({ 1, 0 }), (Rect { 10, 190, 100, 50 }));
    EXPECT_EQ(grid->contentSize(), (Size { 320, 250 }));
    EXPECT_EQ(grid->indexPathForItemAtPoint({ 150, 70 }), (IndexPath { 0, 3 }));
    // x = 115 lies in the gap between the columns, which end at 110 and begin at 120; a gap
    // belongs to no item.
    EXPECT_EQ(grid->indexPathForItemAtPoint({ 115, 70 }), std::nullopt);

    // A tap on an item tells the delegate.
    grid->layoutIfNeeded();
    window->sendTouchBegan({ 150, 20 });
    window->sendTouchEnded({ 150, 20 });
    EXPECT_EQ(tiles->selected, (std::vector<std::string> { "0-1" }));
}

}
