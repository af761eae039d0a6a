/*
 * Checks the layout of a four-column table row and of the label cell it is made of. Each view is
 * put in the test window and laid out at once, then its frames are compared with positions worked
 * out from the width.
 */
#include "kit/ui/Label.h"
#include "kit/ui/Window.h"
#include "tests/support/UITest.h"
#include "ui/FourColumnView.h"
#include "ui/LabelView.h"

#include <vector>

namespace uitest {
namespace {

using AnalysisGridTest = testsupport::UITest;

TEST_F(AnalysisGridTest, TheFirstColumnHasItsWidthAndTheOthersShareTheRest)
{
    struct Case {
        double width;
        std::optional<double> column1;
        double first;
    };
    // With no width set the first column takes 58. A width of 0 is a real width, not a missing
    // one: the other three then share all 320, about 106.67 each, which is why positions are
    // compared with a small tolerance.
    for (const auto& c : std::vector<Case> {
             { 320, std::nullopt, 58 },
             { 375, 80, 80 },
             { 320, 0, 0 },
         }) {
        SCOPED_TRACE(c.width);
        auto row = std::make_shared<FourColumnView>(kit::Rect { 0, 0, c.width, 30 });
        window->addSubview(row);
        if (c.column1)
            row->setColumn1Width(*c.column1);
        row->layoutIfNeeded();
        double rest = (c.width - c.first) / 3;
        std::vector<LabelView*> columns { &row->columnView1(), &row->columnView2(), &row->columnView3(), &row->columnView4() };
        std::vector<kit::View*> lines { &row->vLineView1(), &row->vLineView2(), &row->vLineView3() };
        double x = 0;
        for (size_t i = 0; i < 4; ++i) {
            double w = i == 0 ? c.first : rest;
            EXPECT_NEAR(columns[i]->frame().x(), x, 1e-9) << i;
            EXPECT_NEAR(columns[i]->frame().width(), w, 1e-9) << i;
            EXPECT_EQ(columns[i]->frame().height(), 30);
            x += w;
            if (i < 3) {
                // A separator fills the last half point of its column: after a first column of 58
                // it starts at 57.5.
                EXPECT_NEAR(lines[i]->frame().x(), x - 0.5, 1e-9) << i;
                EXPECT_EQ(lines[i]->frame().width(), 0.5);
                EXPECT_EQ(lines[i]->frame().height(), 30);
                EXPECT_EQ(lines[i]->backgroundColor(), kit::Color::colorWithHexRGB("E0E0E0"));
            }
        }
        EXPECT_EQ(row->hLineView().frame(), (kit::Rect { 0, 29.5, c.width, 0.5 }));
        // The separators lie above the cells.
        EXPECT_EQ(row->subviews().back().get(), &row->hLineView());
        row->removeFromSuperview();
    }
}

TEST_F(AnalysisGridTest, ACellCentresItsTextAndLetsALongOneSpill)
{
    auto cell = std::make_shared<LabelView>(kit::Rect { 0, 0, 58, 30 });
    window->addSubview(cell);
    EXPECT_EQ(cell->textLabel().font(), kit::Font::systemFontOfSize(10));
    EXPECT_EQ(cell->textLabel().textColor(), kit::Color::colorWithHexRGB("393B3C"));
    struct Case {
        std::string text;
        kit::Rect frame;
    };
    // The x is half of what is left: (58 - 20) / 2 = 19 for the short text and (58 - 80) / 2 = -11
    // for the long one, which is neither cut nor shrunk and sticks out equally on both sides.
    for (const auto& c : std::vector<Case> {
             { "1.05", { 19, 8.75, 20, 12.5 } },
             { "主胜主胜主胜主胜", { -11, 8.75, 80, 12.5 } },
         }) {
        cell->textLabel().setText(c.text);
        cell->setNeedsLayout();
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->textLabel().frame(), c.frame) << c.text;
    }
}

}
}
