/*
 * Checks the colour, screen, font, frame, image and table helpers against fixed expected values.
 * The tests share no state beyond the fixture's; where several inputs matter, a list of cases
 * pairs each input with its answer. Two small doubles support them: a view that counts how often
 * its frame is set, and a data source that answers row counts from a vector. The frame test is the
 * one that runs as a chain, each step starting from the frame the step before left.
 */
#include "kit/ui/ImageCatalog.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/TableView.h"
#include "tests/support/UITest.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"
#include "ui/ImageViewAdditional.h"
#include "ui/ScreenSize.h"
#include "ui/TableViewAdditional.h"
#include "ui/ViewPosition.h"

#include <functional>

namespace uitest {
namespace {

class PaletteAndHelpersTest : public testsupport::UITest { };

TEST_F(PaletteAndHelpersTest, NamedColoursHaveTheirValues)
{
    // The function is stored instead of its colour, so the helper itself is called inside the
    // loop.
    struct Case {
        std::function<kit::Color()> color;
        const char* hex;
    };
    for (const auto& c : std::vector<Case> {
             { ColorAdditional::backgroundGrayColor, "F0F3F5" },
             { ColorAdditional::backgroundLightGrayColor, "F1F3F4" },
             { ColorAdditional::textGrayColor, "9DA4A8" },
             { ColorAdditional::toolBarTextGrayColor, "9DA4A8" },
             { ColorAdditional::tableCellTextGrayColor, "909396" },
             { ColorAdditional::analysisGrayColor, "878A8E" },
             { ColorAdditional::tableViewSeparatorColor, "E0E0E0" },
             { ColorAdditional::textBlackColor, "393B3C" },
             { ColorAdditional::textRedColor, "E45050" },
             { ColorAdditional::textBlueColor, "1B91EA" },
             { ColorAdditional::textGreenColor, "10AF80" },
             { ColorAdditional::textYellowColor, "FCDE57" },
             { ColorAdditional::navigationBarTitleColor, "E2E2E2" },
             { ColorAdditional::textFieldPlaceholderColor, "D4D4D4" },
             { ColorAdditional::analysisHeaderGrayColor, "E3E8EA" },
             { ColorAdditional::backgoundRedColor, "EB4444" },
             { ColorAdditional::backgoundYellowColor, "EFC04F" },
             { ColorAdditional::backgoundDeepGreenColor, "166C50" },
         }) {
        // The colour is checked both ways, parsed from the text and printed back to it. The hex
        // text also goes into the message, since a case carries no name.
        EXPECT_EQ(c.color(), kit::Color::colorWithHexRGB(c.hex)) << c.hex;
        EXPECT_EQ(c.color().hexText(), c.hex);
    }
}

TEST_F(PaletteAndHelpersTest, EachPhoneHasItsScreenClasses)
{
    // The flags overlap: 320 x 568 is narrow and short but not shortest, which is the row that
    // tells isShort from isShortest. At 375 x 667 no flag is set, and at 414 x 736 only large is.
    struct Case {
        kit::Size screen;
        bool narrow, isShort, shortest, large;
    } cases[] = {
        { { 320, 480 }, true, true, true, false },
        { { 320, 568 }, true, true, false, false },
        { { 375, 667 }, false, false, false, false },
        { { 414, 736 }, false, false, false, true },
    };
    for (const auto& c : cases) {
        // The screen must be set before the questions are asked, as the ScreenSize calls take no
        // argument.
        useScreen(c.screen);
        const std::string size = std::to_string(int(c.screen.width)) + "x" + std::to_string(int(c.screen.height));
        EXPECT_EQ(ScreenSize::isNarrow(), c.narrow) << size;
        EXPECT_EQ(ScreenSize::isShort(), c.isShort) << size;
        EXPECT_EQ(ScreenSize::isShortest(), c.shortest) << size;
        EXPECT_EQ(ScreenSize::isLarge(), c.large) << size;
    }
}

TEST_F(PaletteAndHelpersTest, FontsAreTheSystemFont)
{
    // The half point must survive: a helper that rounded to whole points would fail here.
    EXPECT_EQ(FontAdditional::defaultFontWithSize(12.5), kit::Font::systemFontOfSize(12.5));
    EXPECT_EQ(FontAdditional::defaultBoldFontWithSize(17), kit::Font::boldSystemFontOfSize(17));
    EXPECT_EQ(FontAdditional::navigationBarButtonFont(), kit::Font::systemFontOfSize(14));
}

// Counts the frames it is given.
class FrameCountingView : public kit::View {
public:
    using kit::View::View;
    // Counts every call, even one that sets the same frame again, and then passes it on so that
    // the view really moves.
    void setFrame(const kit::Rect& frame) override
    {
        ++sets;
        kit::View::setFrame(frame);
    }
    int sets = 0;
};

TEST_F(PaletteAndHelpersTest, FrameHelpersChangeOnlyWhatTheyName)
{
    auto view = std::make_shared<FrameCountingView>(kit::Rect { 1, 2, 30, 40 });
    // The bounds origin differs from the frame's so that the middle point can show which one it
    // uses. After the resize to 60 x 70 it is 5 + 30 and 5 + 35; from a zero origin it would be 30
    // and 35.
    view->setBounds({ 5, 5, 30, 40 });
    ViewPosition::moveOriginToPointX(*view, 10);
    EXPECT_EQ(view->frame(), (kit::Rect { 10, 2, 30, 40 }));
    ViewPosition::moveOriginToPointY(*view, 20);
    EXPECT_EQ(view->frame(), (kit::Rect { 10, 20, 30, 40 }));
    // With two numbers the same helper moves both coordinates, still without touching the size.
    ViewPosition::moveOriginToPointX(*view, 3, 4);
    EXPECT_EQ(view->frame(), (kit::Rect { 3, 4, 30, 40 }));
    ViewPosition::moveOriginToPoint(*view, { 7, 8 });
    EXPECT_EQ(view->frame(), (kit::Rect { 7, 8, 30, 40 }));
    ViewPosition::resizeToHeight(*view, 50);
    EXPECT_EQ(view->frame(), (kit::Rect { 7, 8, 30, 50 }));
    ViewPosition::resize(*view, { 60, 70 });
    EXPECT_EQ(view->frame(), (kit::Rect { 7, 8, 60, 70 }));
    // The middle point is in the view's own coordinates, bounds origin included.
    EXPECT_EQ(ViewPosition::middlePoint(*view), (kit::Point { 35, 40 }));

    // The moves above have been counted too, so the count is reset. Resizing to the size the view
    // already has must then not reach setFrame at all.
    view->sets = 0;
    ViewPosition::resize(*view, { 60, 70 });
    EXPECT_EQ(view->sets, 0);
}

TEST_F(PaletteAndHelpersTest, ImageViewHelpers)
{
    // The registered size makes the picture twice as wide as high, the ratio the fitted sizes
    // below are worked out from.
    kit::ImageCatalog::shared().registerImage("wide_picture", { 200, 100 });
    auto view = ImageViewAdditional::imageViewWithImageNamed("wide_picture");
    EXPECT_EQ(view->frame().size, (kit::Size { 200, 100 }));
    // An unknown name still gives a view, only one of zero size, so callers can use the result
    // without a null check.
    EXPECT_EQ(ImageViewAdditional::imageViewWithImageNamed("no_such_picture")->frame().size, (kit::Size {}));

    struct Case {
        kit::Size frame;
        kit::Size fitted;
    };
    // For the 2:1 picture a frame width of 100 gives a height of 50, and a frame height of 100
    // gives a width of 200. The result is the picture's size within the frame, not the frame's
    // own.
    for (const auto& c : std::vector<Case> {
             { { 100, 100 }, { 100, 50 } }, // relatively wider: fits the width
             { { 400, 100 }, { 200, 100 } }, // relatively taller: fits the height
             { { 300, 150 }, { 300, 150 } }, // same ratio: the height rule
         }) {
        view->setFrame({ { 0, 0 }, c.frame });
        EXPECT_EQ(ImageViewAdditional::sizeForImageScaleAspectFit(*view), c.fitted) << kit::toString(c.frame);
    }
}

// Answers with one section per entry of the vector, the entry being that section's row count. An
// empty vector is a table without sections, and a zero is a section without rows.
class SectionsSource : public kit::TableViewDataSource {
public:
    explicit SectionsSource(std::vector<long> counts)
        : rows(std::move(counts))
    {
    }
    long numberOfSectionsInTableView(kit::TableView&) override { return static_cast<long>(rows.size()); }
    long numberOfRowsInSection(kit::TableView&, long section) override { return rows[static_cast<size_t>(section)]; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override { return std::make_shared<kit::TableViewCell>(); }
    std::vector<long> rows;
};

TEST_F(PaletteAndHelpersTest, LastIndexPathSkipsEmptySectionsFromTheEnd)
{
    // In { 3, 2, 0, 0 } sections 3 and 2 are passed over and section 1 ends at row 1. Without a
    // row anywhere, or without a section, there is no last path.
    struct Case {
        std::vector<long> rows;
        std::optional<kit::IndexPath> last;
    };
    for (const auto& c : std::vector<Case> {
             { { 3, 2, 0, 0 }, kit::IndexPath::forRow(1, 1) },
             { { 4 }, kit::IndexPath::forRow(3, 0) },
             { { 0, 0 }, std::nullopt },
             { {}, std::nullopt },
         }) {
        // The local pointer keeps the source alive until the table has been asked.
        auto source = std::make_shared<SectionsSource>(c.rows);
        kit::TableView table;
        table.setDataSource(source);
        EXPECT_EQ(TableViewAdditional::lastIndexPath(table), c.last);
    }
}

TEST_F(PaletteAndHelpersTest, IsScrollToBottomNeedsContentTallerThanTheTable)
{
    struct Case {
        double contentHeight;
        double offset;
        bool bottom;
    };
    // The table is 100 points high, so content of 300 reaches its bottom at offset 200. One point
    // less is not the bottom, while 250, scrolled past the end, still is.
    for (const auto& c : std::vector<Case> {
             { 100, 0, false }, // no taller than the table, even at offset 0
             { 100, -20, false },
             { 300, 0, false },
             { 300, 199, false },
             { 300, 200, true },
             { 300, 250, true },
         }) {
        kit::TableView table({ 0, 0, 320, 100 }, kit::TableViewStyle::Plain);
        table.setContentSize({ 320, c.contentHeight });
        table.setContentOffset({ 0, c.offset });
        EXPECT_EQ(TableViewAdditional::isScrollToBottom(table), c.bottom) << c.contentHeight << " " << c.offset;
    }
}

}
}
