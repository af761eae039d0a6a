/*
 * Draws labels, a button and a picture's words into bitmaps and judges the pixels against what the
 * views measured or were told. Most tests take one path: a view goes into the fixture's window,
 * draw() renders it at a scale, and inkBox or countNear reduces the bitmap to a box or a count to
 * compare. Frames are in points and bitmaps in pixels, so expectations at other scales are
 * multiplied by the scale. The face-loading test reads the process's memory map as well, and
 * depends on taking its count after measuring but before drawing.
 */
#include "kit/render/CairoHandles.h"
#include "kit/render/VectorArtPainter.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageCatalog.h"
#include "kit/ui/Label.h"
#include "kit/ui/PangoTextMeasurer.h"
#include "tests/kit/render/RenderTest.h"

#include <cairo.h>

#include <algorithm>
#include <fstream>
#include <string>

using kit::Color;
using kit::Label;
using kit::Rect;
using kit::Size;
using kit::TextAlignment;
using testsupport::PixelBox;

namespace {

class TextPainterTest : public testsupport::RenderTest {
protected:
    // The label goes straight into the window, so its frame is in window coordinates; it is
    // returned so that a test can change it between draws.
    std::shared_ptr<Label> addLabel(const Rect& frame, const std::string& text, double size = 17)
    {
        auto label = std::make_shared<Label>(frame);
        label->setText(text);
        label->setFont(kit::Font::systemFontOfSize(size));
        window->addSubview(label);
        return label;
    }
    // Turns points into pixels, dropping fractions: { 20, 100, 200, 20 } at scale 3 becomes { 60,
    // 300, 600, 60 }.
    static PixelBox box(const Rect& r, double scale = 1)
    {
        return { static_cast<int>(r.x() * scale), static_cast<int>(r.y() * scale), static_cast<int>(r.width() * scale), static_cast<int>(r.height() * scale) };
    }
    // In pixels and the same at both scales it is used with: 320 x 568 points at scale 2, which
    // still takes in the labels' frames.
    static PixelBox screen() { return { 0, 0, 640, 1136 }; }
    const Color white = Color::whiteColor();
};

TEST_F(TextPainterTest, TextIsInkedInsideTheRectangleTheLabelMeasuredForIt)
{
    auto label = addLabel({ 20, 100, 240, 40 }, "Kaxolin 比分 3:1");
    for (double scale : { 1.0, 2.0 }) {
        auto bitmap = draw(scale);
        PixelBox ink = inkBox(bitmap, screen(), white);
        // The measured rectangle is relative to the label, so the frame's origin (20, 100) is
        // added to compare it with ink found in the window.
        Rect text = label->textRectForBounds(label->bounds()).offsetBy(20, 100);
        ASSERT_FALSE(ink.empty()) << scale;
        // Each side has one point of slack, which is two pixels at scale 2, for glyph edges that
        // reach slightly past their measured box.
        EXPECT_GE(ink.x, (text.x() - 1) * scale) << ink;
        EXPECT_GE(ink.y, (text.y() - 1) * scale) << ink;
        EXPECT_LE(ink.x + ink.width, (text.maxX() + 1) * scale) << ink;
        EXPECT_LE(ink.y + ink.height, (text.maxY() + 1) * scale) << ink;
        // It fills most of that rectangle: the text is set as it was measured.
        EXPECT_GT(ink.width, (text.width() - 4) * scale) << ink;
        // Only half the height is asked for, because a line's height also includes room above and
        // below the glyphs that stays blank.
        EXPECT_GT(ink.height, text.height() * 0.5 * scale) << ink;
    }
}

// A blank in small text keeps its width (at least a quarter of the font size) at any pixels a point: the dates of the lists, the tip
// form and the league page ("2026/12/16 19:30" at 10 points) never read "2026/12/1619:30".
TEST_F(TextPainterTest, ABlankInSmallTextKeepsItsWidthAtEveryScale)
{
    const double size = 10;
    addLabel({ 20, 100, 200, 20 }, "2026/12/16 19:30", size);
    for (double scale : { 1.0, 2.0, 3.0 }) {
        SCOPED_TRACE(scale);
        auto bitmap = draw(scale);
        PixelBox region = box({ 20, 100, 200, 20 }, scale);
        // The widest run of blank columns (not even faintly inked) between the first and the last
        // inked one: the blank between "16" and "19:30". The face's blank and the digits' sides
        // leave 0.3 em there.
        int widest = 0;
        int run = 0;
        bool inked = false;
        for (int x = region.x; x < region.x + region.width; ++x) {
            // One column at a time is searched, with a tolerance of 8 so that faint glyph edges
            // end a blank run too.
            bool ink = !inkBox(bitmap, { x, region.y, 1, region.height }, white, 8).empty();
            if (ink) {
                // The run before the first ink is the margin left of the text and is dropped. The
                // run after the last ink never counts either, since widest is only updated on
                // reaching an inked column.
                if (inked)
                    widest = std::max(widest, run);
                inked = true;
                run = 0;
            } else {
                ++run;
            }
        }
        // At scales 1, 2 and 3 the bounds are 2.5, 5 and 7.5 pixels, so at least 3, 5 and 8 blank
        // columns.
        EXPECT_GE(widest, size / 4 * scale);
    }
}

TEST_F(TextPainterTest, ChangedLabelsAreSetAgainOnTheNextFrame)
{
    auto label = addLabel({ 10, 100, 300, 30 }, "3:1");
    int first = inkBox(draw(), screen(), white).width;
    // Every change follows a draw of the same label, so a layout kept from the previous frame
    // would show here as the old width.
    label->setText("3:1 (2:0) 全场");
    int longer = inkBox(draw(), screen(), white).width;
    EXPECT_GT(longer, first * 2);
    label->setFrame({ 10, 100, 60, 30 });
    PixelBox narrow = inkBox(draw(), screen(), white);
    // The frame now ends at 10 + 60 = 70, and the longer text has to stay within it.
    EXPECT_LE(narrow.x + narrow.width, 70);
    label->setText(std::nullopt);
    EXPECT_TRUE(inkBox(draw(), screen(), white).empty());
}

TEST_F(TextPainterTest, AlignmentPlacesTheLineInTheFrame)
{
    struct Case {
        TextAlignment alignment;
        double expectedCentre;
    };
    // The frame starts at x 0 and is 320 wide, so the centres worked out below are window
    // coordinates as they stand. A text 30 wide would be centred at 15, 160 and 305.
    auto label = addLabel({ 0, 100, 320, 30 }, "3:1");
    double width = label->textRectForBounds(label->bounds()).width();
    const Case cases[] = {
        { TextAlignment::Left, width / 2 },
        { TextAlignment::Center, 160 },
        { TextAlignment::Right, 320 - width / 2 },
    };
    for (const auto& c : cases) {
        label->setTextAlignment(c.alignment);
        PixelBox ink = inkBox(draw(), screen(), white);
        double centre = ink.x + ink.width / 2.0;
        EXPECT_NEAR(centre, c.expectedCentre, 3) << static_cast<int>(c.alignment) << " " << ink;
    }
}

TEST_F(TextPainterTest, LongTextIsCutToTheLabelsLinesAndWidth)
{
    std::string text = "本场比赛第八十九分钟主队依靠角球机会头球破门锁定胜局，客队全场控球占优却未能把握机会";
    auto single = addLabel({ 10, 100, 150, 30 }, text);
    auto twoLines = addLabel({ 10, 200, 150, 100 }, text);
    twoLines->setNumberOfLines(2);
    auto all = addLabel({ 170, 100, 150, 300 }, text);
    // Zero lines means no limit on their number.
    all->setNumberOfLines(0);
    auto clipped = addLabel({ 10, 350, 150, 30 }, text);
    clipped->setLineBreakMode(kit::LineBreakMode::Clipping);
    auto bitmap = draw();
    double line = kit::Font::systemFontOfSize(17).lineHeight();

    // The searched box reaches 5 pixels past the label's right edge at 160, so text running over
    // would be found, while the neighbour at 170 stays outside.
    PixelBox one = inkBox(bitmap, { 0, 80, 165, 80 }, white);
    EXPECT_GE(one.x, 10);
    EXPECT_LE(one.x + one.width, 160);
    EXPECT_GT(one.x + one.width, 140) << one; // runs to the edge, ending in an ellipsis
    EXPECT_LT(one.height, line);

    PixelBox two = inkBox(bitmap, { 0, 180, 165, 140 }, white);
    EXPECT_LE(two.x + two.width, 160);
    // Between 1.2 and 2 line heights of ink means more than one line and fewer than three.
    EXPECT_GT(two.height, line * 1.2) << two;
    EXPECT_LT(two.height, line * 2) << two;

    PixelBox every = inkBox(bitmap, { 165, 80, 155, 340 }, white);
    // The width of 150 is what wraps the text; the height of 0 does not cap the answer, as the
    // next check shows.
    Size needed = all->sizeThatFits({ 150, 0 });
    EXPECT_GT(needed.height, line * 2.5);
    EXPECT_GT(every.height, needed.height - line) << every;
    EXPECT_LE(every.y + every.height, 400);

    PixelBox cut = inkBox(bitmap, { 0, 330, 165, 80 }, white);
    EXPECT_LE(cut.x + cut.width, 160);
    EXPECT_GE(cut.x + cut.width, 157) << cut; // cut at the edge, mid-glyph
    EXPECT_LT(cut.height, line);
}

TEST_F(TextPainterTest, AttributedRunsKeepTheirColoursAndHighlightingRecolours)
{
    auto label = std::make_shared<Label>(Rect { 10, 100, 300, 30 });
    kit::AttributedString text("主队 ", { kit::Font::boldSystemFontOfSize(20), Color::redColor() });
    text.append("客队", { std::nullopt, Color::blueColor() });
    label->setAttributedText(text);
    window->addSubview(label);

    auto bitmap = draw(2);
    PixelBox all = inkBox(bitmap, screen(), white);
    // The halves must meet in the blank between the two runs, because each colour has to be
    // entirely absent from the other's half.
    PixelBox left { all.x, all.y, all.width / 2, all.height };
    // Subtracting the left half keeps the last column of an odd width: 75 splits into 37 and 38.
    PixelBox right { all.x + all.width / 2, all.y, all.width - all.width / 2, all.height };
    EXPECT_GT(countNear(bitmap, left, Color::redColor()), 40);
    EXPECT_EQ(countNear(bitmap, left, Color::blueColor()), 0);
    EXPECT_GT(countNear(bitmap, right, Color::blueColor()), 40);
    EXPECT_EQ(countNear(bitmap, right, Color::redColor()), 0);

    label->setHighlightedTextColor(Color::greenColor());
    label->setHighlighted(true);
    bitmap = draw(2);
    // The highlight colour has to replace the colours of both runs. The text is unchanged, so the
    // box found before still holds it.
    EXPECT_EQ(countNear(bitmap, all, Color::redColor()), 0);
    EXPECT_GT(countNear(bitmap, all, Color::colorWithRed(0, 1, 0)), 80);
}

// How many times font files are mapped into the process: pango maps a face's file when text first
// needs the face, for as long as the fonts that loaded it live.
int mappedFontFiles()
{
    // The map has one line for each mapping, so a file mapped in several pieces counts several
    // times. Only comparisons between two counts mean anything.
    std::ifstream maps("/proc/self/maps");
    int count = 0;
    for (std::string line; std::getline(maps, line);) {
        for (const char* extension : { ".ttc", ".otf", ".ttf" })
            count += line.ends_with(extension);
    }
    return count;
}

// Measuring, drawing labels and drawing pictures' words share the faces they load: once a text's
// faces are loaded, other measurers and renderers (each alive) and a picture's words set in the same
// faces load none again.
TEST_F(TextPainterTest, AFaceIsLoadedOnceForMeasuringAndDrawing)
{
    const std::string text = "Kaxolin 比分 3:1";
    // Kept alive to the end of the test, so the faces it loads stay mapped while the others draw.
    kit::PangoTextMeasurer measurer;
    measurer.sizeOfText(text, kit::Font::systemFontOfSize(17));
    measurer.sizeOfText(text, kit::Font::boldSystemFontOfSize(17));
    const int mapped = mappedFontFiles();
    // With no font file mapped at all, the equalities below could hold without showing anything.
    ASSERT_GT(mapped, 0);

    addLabel({ 20, 100, 240, 40 }, text);
    addLabel({ 20, 150, 240, 40 }, text)->setFont(kit::Font::boldSystemFontOfSize(17));
    ASSERT_FALSE(inkBox(draw(), screen(), white).empty());
    EXPECT_EQ(mappedFontFiles(), mapped) << "the renderer's labels";

    kit::ImageArt words;
    for (bool bold : { false, true }) {
        kit::ImageArt::Layer layer;
        layer.kind = kit::ImageArt::Layer::Kind::Text;
        // The bold words sit in a second row, 20 below the regular ones, so one picture needs both
        // faces.
        layer.frame = { 0, bold ? 20.0 : 0.0, 120, 20 };
        layer.textKey = text;
        layer.textColor = Color::blackColor();
        layer.fontSize = 12;
        layer.bold = bold;
        words.layers.push_back(layer);
    }
    kit::CairoSurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 240, 80));
    {
        // The inner block ends the context before the mappings are counted and before its surface
        // goes.
        kit::CairoContextHandle cr(cairo_create(surface.get()));
        kit::VectorArtPainter painter;
        EXPECT_TRUE(painter.draw(cr.get(), words, { 120, 40 }, { 0, 0, 240, 80 }));
    }
    EXPECT_EQ(mappedFontFiles(), mapped) << "a picture's words";

    kit::PangoTextMeasurer other;
    // The added "!" makes a string not measured before, so this measurer has to set new text, yet
    // the same face must give the same height.
    EXPECT_EQ(other.sizeOfText(text + "!", kit::Font::boldSystemFontOfSize(17)).height, measurer.sizeOfText(text, kit::Font::boldSystemFontOfSize(17)).height);
    kit::Renderer second;
    kit::Snapshot::bitmapOfView(*window, 2, &second);
    EXPECT_EQ(mappedFontFiles(), mapped) << "another measurer and renderer";
}

TEST_F(TextPainterTest, ButtonsDrawTheirBackgroundImageAndTitle)
{
    // Registered before imageNamed looks the name up below.
    kit::ImageCatalog::shared().registerImage("button_bg", { 10, 10 }, { kit::Image::Shape::Rect, Color::blueColor() });
    auto button = std::make_shared<kit::Button>(Rect { 60, 100, 200, 44 });
    button->setBackgroundImage(kit::Image::imageNamed("button_bg"), kit::ControlStateNormal);
    button->setTitle("登录", kit::ControlStateNormal);
    window->addSubview(button);
    auto bitmap = draw();
    // One pixel inside the button's top left corner: the 10 x 10 picture has to cover the whole
    // 200 x 44 background.
    EXPECT_TRUE(hasColor(bitmap, 61, 101, Color::blueColor()));
    // Blue is the ground here, so whatever differs from it inside the button is the title.
    PixelBox title = inkBox(bitmap, box(button->frame()), Color::blueColor());
    ASSERT_FALSE(title.empty());
    // The button's centre is 60 + 200 / 2 = 160 across and 100 + 44 / 2 = 122 down.
    EXPECT_NEAR(title.x + title.width / 2.0, 160, 3) << title;
    EXPECT_NEAR(title.y + title.height / 2.0, 122, 4) << title;
}

}
