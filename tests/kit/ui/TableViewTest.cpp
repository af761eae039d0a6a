/*
 * Checks which rows a table asks its data source for, where it puts rows, headers and footers, and
 * how it reuses cells, deletes, reloads, scrolls to and selects rows. One Source object serves as
 * data source and delegate; it answers from plain fields and logs what it was asked and told. A
 * test sets the row counts first and then tells the table, since the table compares or reloads
 * from those counts. Cells are made lazily, so a test forces a layout or asks for visible rows
 * before reading the log. Rows are 44 high throughout, which the expected positions rest on.
 */
#include "kit/ui/TableView.h"
#include "tests/support/UITest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kit::IndexPath;
using kit::Point;
using kit::Rect;
using kit::TableView;
using kit::TableViewCell;

namespace {

// Rows counted in `sections`; every call for a cell is logged as "s-r".
class Source : public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    // One entry for each section, holding its number of rows. It must already hold the new counts
    // when the table is told of a change.
    std::vector<long> sections;
    double headerHeight = 0;
    double footerHeight = 0;
    std::vector<std::string> askedCells;
    std::vector<std::string> askedHeaders;
    std::vector<std::string> selections;
    // Counts questions about row heights only; headers and footers are not included.
    long heightQuestions = 0;
    // Raised by the factory in SetUp when a cell is really built. Comparing it with the number of
    // cells asked for shows how many came from the queue.
    long cellsMade = 0;

    long numberOfSectionsInTableView(TableView&) override { return static_cast<long>(sections.size()); }
    // The index is not checked, so the table must ask for existing sections only.
    long numberOfRowsInSection(TableView&, long s) override { return sections[static_cast<size_t>(s)]; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& path) override
    {
        askedCells.push_back(kit::toString(path));
        auto cell = table.dequeueReusableCellWithIdentifier("row", path);
        // The text is set on each request because a cell from the queue still belongs to the row
        // it showed before.
        cell->textLabel()->setText(kit::toString(path));
        return cell;
    }
    double heightForRowAtIndexPath(TableView&, const IndexPath&) override
    {
        ++heightQuestions;
        return 44;
    }
    double heightForHeaderInSection(TableView&, long) override { return headerHeight; }
    double heightForFooterInSection(TableView&, long) override { return footerHeight; }
    std::shared_ptr<kit::View> viewForHeaderInSection(TableView& table, long section) override
    {
        askedHeaders.push_back(std::to_string(section));
        auto header = table.dequeueReusableHeaderFooterViewWithIdentifier("header");
        header->setTag(section);
        return header;
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& path) override { selections.push_back("select " + kit::toString(path)); }
    void didDeselectRowAtIndexPath(TableView&, const IndexPath& path) override { selections.push_back("deselect " + kit::toString(path)); }
};

// A cell that counts its own life in the table. A higher windowMoves tells a cell that was taken
// out and put back from one that stayed in place, which its superview alone would not reveal.
class TableViewCountingCell : public TableViewCell {
public:
    TableViewCountingCell(kit::TableViewCellStyle style, std::string id)
        : TableViewCell(style, std::move(id))
    {
    }
    int reuses = 0;
    int windowMoves = 0;
    void prepareForReuse() override { ++reuses; }
    void didMoveToWindow() override
    {
        TableViewCell::didMoveToWindow();
        ++windowMoves;
    }
};

class TableViewTest : public testsupport::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // 220 points hold exactly five rows of 44.
        table = std::make_shared<TableView>(Rect { 0, 0, 320, 220 }, kit::TableViewStyle::Plain);
        // The factory runs when the queue has no cell to offer, so the counter does not rise for
        // reused cells. It reads source through the fixture at the time of the call.
        table->registerClass(TableView::CellFactory([this](const std::string& id) {
            ++source->cellsMade;
            return std::make_shared<TableViewCountingCell>(kit::TableViewCellStyle::Default, id);
        }),
            "row");
        table->registerClass<kit::TableViewHeaderFooterView>("header");
        table->setDataSource(source);
        table->setDelegate(source);
        window->addSubview(table);
    }
    // Asking for the visible rows also brings a pending layout up to date, so this call can cause
    // the data source to be asked for cells. Take the log after it, not before, when those
    // requests matter.
    std::vector<std::string> visibleRows()
    {
        std::vector<std::string> out;
        for (const auto& p : table->indexPathsForVisibleRows())
            out.push_back(kit::toString(p));
        return out;
    }
    std::vector<std::string> takeAsked()
    {
        auto out = std::move(source->askedCells);
        source->askedCells.clear();
        return out;
    }
    void tap(Point p)
    {
        window->sendTouchBegan(p);
        window->sendTouchEnded(p);
    }

    // Made with the fixture, before SetUp runs, because SetUp hands it to the table.
    std::shared_ptr<Source> source = std::make_shared<Source>();
    std::shared_ptr<TableView> table;
};

TEST_F(TableViewTest, OnlyVisibleRowsAreAskedForAndRowsAreReused)
{
    source->sections = { 100 };
    table->reloadData();
    // Every height is known at once; no cell is asked for before the layout.
    EXPECT_EQ(source->heightQuestions, 100);
    EXPECT_EQ(table->contentSize(), (kit::Size { 320, 4400 }));
    EXPECT_TRUE(source->askedCells.empty());

    EXPECT_EQ(visibleRows(), (std::vector<std::string> { "0-0", "0-1", "0-2", "0-3", "0-4" }));
    EXPECT_EQ(takeAsked(), (std::vector<std::string> { "0-0", "0-1", "0-2", "0-3", "0-4" }));

    table->setContentOffset({ 0, 44 * 10 + 10 });
    // The view now covers 450 to 670. Row 10 runs from 440 to 484 and row 15 from 660 to 704, so
    // both are partly visible and six rows are needed.
    EXPECT_EQ(visibleRows(), (std::vector<std::string> { "0-10", "0-11", "0-12", "0-13", "0-14", "0-15" }));
    EXPECT_EQ(takeAsked(), (std::vector<std::string> { "0-10", "0-11", "0-12", "0-13", "0-14", "0-15" }));
    // Six rows on screen at most: the rows that left were handed out again.
    EXPECT_EQ(source->cellsMade, 6);
    auto cell = std::dynamic_pointer_cast<TableViewCountingCell>(table->cellForRowAtIndexPath({ 0, 10 }));
    ASSERT_NE(cell, nullptr);
    // Frames are in content coordinates, 10 × 44 = 440, and do not depend on the offset.
    EXPECT_EQ(cell->frame(), (Rect { 0, 440, 320, 44 }));
    EXPECT_EQ(cell->reuses, 1);
    EXPECT_EQ(table->indexPathForCell(cell.get()), (IndexPath { 0, 10 }));
    // A row that is out of view has no cell, and asking for it does not make one.
    EXPECT_EQ(table->cellForRowAtIndexPath({ 0, 0 }), nullptr);

    // A small move asks only for the row that comes into view.
    table->setContentOffset({ 0, 44 * 10 + 50 });
    table->layoutIfNeeded();
    // The view covers 490 to 710: row 10 ends at 484 and leaves, row 16 starts at 704 and enters.
    // Rows 11 to 15 keep their cells.
    EXPECT_EQ(takeAsked(), (std::vector<std::string> { "0-16" }));
}

TEST_F(TableViewTest, GeometryOfSectionsHeadersAndFooters)
{
    source->sections = { 2, 0, 3 };
    source->headerHeight = 20;
    source->footerHeight = 10;
    // Of this size only the height counts; the width of 1 is replaced by the table's width at
    // layout.
    auto head = std::make_shared<kit::View>(Rect { 0, 0, 1, 50 });
    table->setTableHeaderView(head);
    table->reloadData();
    // Starts below the 50 of the table's header and is 20 + 2 × 44 + 10 = 118 high.
    EXPECT_EQ(table->rectForSection(0), (Rect { 0, 50, 320, 118 }));
    // A section without rows still takes up its header and footer, 20 + 10.
    EXPECT_EQ(table->rectForSection(1), (Rect { 0, 168, 320, 30 }));
    // Section 2 starts at 198, its rows at 218, and so row 1 at 262.
    EXPECT_EQ(table->rectForRowAtIndexPath({ 2, 1 }), (Rect { 0, 262, 320, 44 }));
    EXPECT_EQ(table->rectForFooterInSection(2), (Rect { 0, 350, 320, 10 }));
    // A row that does not exist gives an empty rectangle, not an error.
    EXPECT_EQ(table->rectForRowAtIndexPath({ 1, 0 }), Rect {});
    EXPECT_EQ(table->indexPathForRowAtPoint({ 10, 263 }), (IndexPath { 2, 1 }));
    // 55 lies in the header of section 0, between 50 and 70, where there is no row.
    EXPECT_EQ(table->indexPathForRowAtPoint({ 10, 55 }), std::nullopt);
    EXPECT_EQ(table->contentSize().height, 360);
    table->layoutIfNeeded();
    EXPECT_EQ(head->frame(), (Rect { 0, 0, 320, 50 }));
}

TEST_F(TableViewTest, PlainHeadersStickUntilTheirSectionPushesThemOut)
{
    source->sections = { 5, 5, 5 };
    source->headerHeight = 20;
    table->reloadData();
    table->layoutIfNeeded();
    // Section 1 starts at 240, below the visible 220, so its header is not asked for yet.
    EXPECT_EQ(source->askedHeaders, (std::vector<std::string> { "0" }));

    // A header sticks to the offset until the next section pushes it. At 215 it ends at 235 and
    // still fits; at 230 it would end at 250, so it is held at 240 - 20 = 220. At 250 section 0 is
    // gone and header 1 sticks in its place.
    struct Case {
        double offset;
        double header0; // y of section 0's header, or -1 when it is not shown
        double header1;
    };
    // Section 0 runs from 0 to 240 (20 + 5 × 44), section 1 from 240 to 480.
    for (const auto& c : std::vector<Case> { { 100, 100, 240 }, { 215, 215, 240 }, { 230, 220, 240 }, { 250, -1, 250 } }) {
        table->setContentOffset({ 0, c.offset });
        auto h0 = table->headerViewForSection(0);
        auto h1 = table->headerViewForSection(1);
        EXPECT_EQ(h0 ? h0->frame().y() : -1, c.header0) << c.offset;
        EXPECT_EQ(h1 ? h1->frame().y() : -1, c.header1) << c.offset;
    }
    // Headers lie above the rows.
    auto header = table->headerViewForSection(1);
    // The last subview is drawn on top, which a sticking header needs so that rows pass beneath
    // it.
    EXPECT_EQ(table->subviews().back().get(), header.get());

    // Grouped headers scroll with their rows.
    auto grouped = std::make_shared<TableView>(Rect { 0, 0, 320, 220 }, kit::TableViewStyle::Grouped);
    grouped->registerClass<TableViewCell>("row");
    grouped->registerClass<kit::TableViewHeaderFooterView>("header");
    grouped->setDataSource(source);
    grouped->setDelegate(source);
    grouped->setContentOffset({ 0, 100 });
    // In the plain style this header would stick at 100; here it stays at 0 to 20 and has scrolled
    // out of view.
    EXPECT_EQ(grouped->headerViewForSection(0), nullptr);
    EXPECT_EQ(grouped->headerViewForSection(1)->frame().y(), 240);
}

TEST_F(TableViewTest, DeletedRowsFadeOutAndTheRestMoveUp)
{
    source->sections = { 4 };
    table->reloadData();
    // The cells are held by pointer so they can still be recognised once their row numbers have
    // changed.
    auto row1 = table->cellForRowAtIndexPath({ 0, 1 });
    auto row3 = table->cellForRowAtIndexPath({ 0, 3 });
    table->selectRowAtIndexPath(IndexPath { 0, 3 }, false, kit::TableViewScrollPosition::None);
    takeAsked();

    // The new count comes first: the table accepts the deletion because 4 - 1 matches the 3 it is
    // now told.
    source->sections = { 3 };
    table->deleteRowsAtIndexPaths({ { 0, 1 } }, kit::TableViewRowAnimation::Fade);
    // The deleted row fades out where it was; the rows after it move up without being asked for.
    ASSERT_NE(row1->layer().animationForKey("opacity"), nullptr);
    // The alpha takes its final value at once and the animation shows the fade, so the cell stays
    // in the table although it no longer belongs to a row.
    EXPECT_EQ(row1->alpha(), 0);
    EXPECT_EQ(row1->superview(), table.get());
    table->layoutIfNeeded();
    EXPECT_EQ(table->cellForRowAtIndexPath({ 0, 2 }), row3);
    EXPECT_EQ(row3->frame().y(), 88);
    // The selection follows its row from 3 to 2.
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath { 0, 2 }));
    EXPECT_EQ(table->indexPathForCell(row1.get()), std::nullopt);
    EXPECT_TRUE(takeAsked().empty());

    advance(TableView::RowAnimationDuration);
    EXPECT_EQ(row1->superview(), nullptr);
    // The alpha is put back when the fade ends. Without that the next row shown in this cell would
    // be invisible.
    EXPECT_EQ(row1->alpha(), 1);
    // It waits in its queue.
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("row"), row1);

    // Counts that do not match the deletion reload everything.
    source->sections = { 3 };
    table->deleteRowsAtIndexPaths({ { 0, 0 } }, kit::TableViewRowAnimation::Fade);
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
    EXPECT_EQ(visibleRows(), (std::vector<std::string> { "0-0", "0-1", "0-2" }));
    EXPECT_EQ(takeAsked(), (std::vector<std::string> { "0-0", "0-1", "0-2" }));
}

TEST_F(TableViewTest, ReloadedRowsAreAskedForAgain)
{
    source->sections = { 3 };
    table->reloadData();
    auto old = table->cellForRowAtIndexPath({ 0, 1 });
    takeAsked();
    long heights = source->heightQuestions;
    // Row 7 does not exist and is passed over without harm to the other one.
    table->reloadRowsAtIndexPaths({ { 0, 1 }, { 0, 7 } }, kit::TableViewRowAnimation::Fade);
    // Reloading one row asks for the heights of all three again, but the cell is asked for only
    // for the reloaded row.
    EXPECT_EQ(source->heightQuestions, heights + 3);
    auto fresh = table->cellForRowAtIndexPath({ 0, 1 });
    EXPECT_EQ(takeAsked(), (std::vector<std::string> { "0-1" }));
    EXPECT_EQ(fresh, old); // the same row, back from its queue
    EXPECT_NE(fresh->layer().animationForKey("opacity"), nullptr);
}

TEST_F(TableViewTest, AReloadKeepsTheCellsThatComeBackInTheTableAndTakesOutTheRest)
{
    source->sections = { 5 };
    table->reloadData();
    table->layoutIfNeeded();
    std::vector<std::shared_ptr<TableViewCountingCell>> shown;
    for (const auto& cell : table->visibleCells())
        shown.push_back(std::dynamic_pointer_cast<TableViewCountingCell>(cell));
    ASSERT_EQ(shown.size(), 5u);
    // The baseline for the check below: leaving the window and coming back would each raise the
    // count.
    const int moves = shown[0]->windowMoves;

    source->sections = { 2 };
    table->reloadData();
    // Until the layout the old cells wait in the table, hidden.
    for (const auto& cell : shown) {
        EXPECT_EQ(cell->superview(), table.get());
        EXPECT_TRUE(cell->isHidden());
    }

    table->layoutIfNeeded();
    EXPECT_EQ(visibleRows(), (std::vector<std::string> { "0-0", "0-1" }));
    EXPECT_EQ(source->cellsMade, 5) << "the rows came back in cells of the queue";
    // The test counts the cells that stay instead of naming them, so it does not depend on the
    // order in which the queue gives them out.
    size_t inTable = 0;
    for (const auto& cell : shown) {
        // This holds for the three cells taken out as well, so they are not hidden when they are
        // used next.
        EXPECT_FALSE(cell->isHidden());
        if (cell->superview() == table.get()) {
            ++inTable;
            EXPECT_EQ(cell->windowMoves, moves) << "a cell that stays never left the window";
        } else {
            EXPECT_EQ(cell->superview(), nullptr);
        }
    }
    EXPECT_EQ(inTable, 2u);
    EXPECT_EQ(table->cellForRowAtIndexPath({ 0, 1 })->textLabel()->text(), "0-1");
}

TEST_F(TableViewTest, ScrollToRowPlacesItBelowItsHeaderWithinTheLimits)
{
    source->sections = { 5, 5, 5 };
    source->headerHeight = 20;
    table->reloadData();
    // Sections are 20 + 5 × 44 = 240 high. Row 1-2 runs from 348 to 392: Top leaves room for the
    // sticking header, 348 - 20 = 328; Bottom gives 392 - 220 = 172; Middle puts the centre, 370,
    // at half the height, 370 - 110 = 260. Row 2-4 would need 656 and is cut to 500.
    struct Case {
        IndexPath path;
        kit::TableViewScrollPosition position;
        double offset;
    };
    using P = kit::TableViewScrollPosition;
    // The content is 720 high in a 220-high table: offsets run from 0 to 500.
    for (const auto& c : std::vector<Case> {
             { { 1, 0 }, P::Top, 240 },
             { { 1, 2 }, P::Top, 328 },
             { { 1, 2 }, P::Bottom, 172 },
             { { 1, 2 }, P::Middle, 260 },
             { { 2, 4 }, P::Top, 500 },
             { { 0, 0 }, P::Top, 0 },
         }) {
        table->scrollToRowAtIndexPath(c.path, c.position, false);
        EXPECT_EQ(table->contentOffset().y, c.offset) << kit::toString(c.path);
    }
    // None moves only as far as needed, and not at all for a row on screen.
    table->setContentOffset({ 0, 0 });
    table->scrollToRowAtIndexPath({ 0, 2 }, P::None, false);
    // Row 0-2 runs from 108 to 152 and is in full view.
    EXPECT_EQ(table->contentOffset().y, 0);
    table->scrollToRowAtIndexPath({ 1, 1 }, P::None, false);
    // Row 1-1 ends at 348, so its lower edge is brought to the bottom of the table.
    EXPECT_EQ(table->contentOffset().y, 348 - 220);
    table->scrollToRowAtIndexPath({ 9, 9 }, P::Top, false);
    // A path that does not exist leaves the offset as it was.
    EXPECT_EQ(table->contentOffset().y, 348 - 220);
}

TEST_F(TableViewTest, ATapSelectsTheRowAndTellsTheDelegate)
{
    source->sections = { 3 };
    table->reloadData();
    table->layoutIfNeeded();
    tap({ 100, 50 });
    EXPECT_EQ(source->selections, (std::vector<std::string> { "select 0-1" }));
    EXPECT_TRUE(table->cellForRowAtIndexPath({ 0, 1 })->isSelected());
    tap({ 100, 100 });
    // Moving the selection reports the old row's deselection before the new row's selection.
    EXPECT_EQ(source->selections, (std::vector<std::string> { "select 0-1", "deselect 0-1", "select 0-2" }));
    EXPECT_FALSE(table->cellForRowAtIndexPath({ 0, 1 })->isSelected());

    table->deselectRowAtIndexPath({ 0, 2 }, true);
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
    EXPECT_FALSE(table->cellForRowAtIndexPath({ 0, 2 })->isSelected());
    // Selection by code tells nobody; a drag over a row selects nothing.
    table->selectRowAtIndexPath(IndexPath { 0, 0 }, false, kit::TableViewScrollPosition::None);
    // The touch starts in row 2 and ends 50 points higher in row 1; neither is selected, and row 0
    // stays selected.
    window->sendTouchBegan({ 100, 120 });
    window->sendTouchMoved({ 100, 70 });
    window->sendTouchEnded({ 100, 70 });
    EXPECT_EQ(source->selections.size(), 3u);
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath { 0, 0 }));
}

TEST_F(TableViewTest, SeparatorsFollowTheTable)
{
    source->sections = { 2 };
    table->setSeparatorInset({});
    table->setSeparatorColor(kit::Color::colorWithHexRGB("E0E0E0"));
    table->reloadData();
    auto cell = table->cellForRowAtIndexPath({ 0, 0 });
    ASSERT_NE(cell->separatorLayer(), nullptr);
    // The line lies inside the cell at its lower edge, 44 - 0.5 = 43.5, and spans the whole width
    // because the inset is empty.
    EXPECT_EQ(cell->separatorLayer()->frame(), (Rect { 0, 43.5, 320, 0.5 }));
    EXPECT_EQ(cell->separatorLayer()->backgroundColor(), kit::Color::colorWithHexRGB("E0E0E0"));
    table->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    // The change reaches cells already on screen without a reload.
    EXPECT_EQ(cell->separatorLayer(), nullptr);
}

// These tests lay out single cells by hand, with no table or window around them.
class TableViewCellTest : public testsupport::UITest { };

TEST_F(TableViewCellTest, StylesPlaceTheirLabelsAsThePlatformDoes)
{
    TableViewCell value1(kit::TableViewCellStyle::Value1, "v");
    value1.setFrame({ 0, 0, 320, 44 });
    value1.textLabel()->setFont(kit::Font::systemFontOfSize(12));
    value1.textLabel()->setText("Sound"); // 30 × 15
    value1.detailTextLabel()->setFont(kit::Font::systemFontOfSize(12));
    value1.detailTextLabel()->setText("On"); // 12 × 15
    value1.layoutIfNeeded();
    EXPECT_EQ(value1.textLabel()->frame(), (Rect { 15, 14.5, 30, 15 }));
    // Set against the right margin: 320 - 15 - 12 = 293, and (44 - 15) / 2 = 14.5 down.
    EXPECT_EQ(value1.detailTextLabel()->frame(), (Rect { 293, 14.5, 12, 15 }));

    TableViewCell plain;
    plain.setFrame({ 0, 0, 320, 44 });
    plain.textLabel()->setText("x");
    auto accessory = std::make_shared<kit::View>(Rect { 0, 0, 20, 10 });
    plain.setAccessoryView(accessory);
    plain.layoutIfNeeded();
    // 320 - 15 - 20 = 285 and (44 - 10) / 2 = 17: the accessory view keeps its size and is centred
    // in the height.
    EXPECT_EQ(accessory->frame(), (Rect { 285, 17, 20, 10 }));
    // The content view ends where the accessory view starts, so the label gets 285 less 15 on both
    // sides, 255.
    EXPECT_EQ(plain.contentView()->frame(), (Rect { 0, 0, 285, 44 }));
    EXPECT_EQ(plain.textLabel()->frame(), (Rect { 15, 0, 255, 44 }));
    EXPECT_EQ(plain.detailTextLabel(), nullptr);
}

}
