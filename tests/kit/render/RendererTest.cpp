/*
 * Draws small view trees and checks the pixels that come out, from plain rectangles to layers,
 * bars and carets. A test builds its tree under the fixture's window, calls draw() for a bitmap
 * and samples that with hasColor, inkBox or countNear. Frames are in points but samples are in
 * bitmap pixels, so at scale 2 a sampled coordinate is twice the one in the frame. A bitmap shows
 * one moment: after a change to the tree or an advance of the clock, draw() has to be called
 * again. Where nothing is painted, the white of the window is expected.
 */
#include "kit/render/WidgetPainter.h"
#include "kit/ui/GradientLayer.h"
#include "kit/ui/KeyInput.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/ShapeLayer.h"
#include "kit/ui/TextCaret.h"
#include "kit/ui/TextField.h"
#include "kit/ui/TextView.h"
#include "tests/kit/render/RenderTest.h"

#include <cmath>
#include <numbers>

using kit::Color;
using kit::Rect;
using kit::View;

namespace {

class RendererTest : public testsupport::RenderTest {
protected:
    // The frame is in the parent's coordinates; without a parent the view goes straight onto the
    // window. A background of nullopt leaves the view itself unpainted, which suits mere
    // containers. Callers may drop the returned pointer, since the superview keeps the view.
    std::shared_ptr<View> addView(const Rect& frame, std::optional<Color> background, View* parent = nullptr)
    {
        auto view = std::make_shared<View>(frame);
        view->setBackgroundColor(background);
        (parent ? parent : window.get())->addSubview(view);
        return view;
    }
    const Color red = Color::redColor();
    const Color blue = Color::blueColor();
    const Color white = Color::whiteColor();
};

TEST_F(RendererTest, FilledRectanglesAtOneAndTwoPixelsAPoint)
{
    addView({ 10, 20, 50, 30 }, red);
    for (double scale : { 1.0, 2.0 }) {
        auto bitmap = draw(scale);
        // Asserted before sampling: in a bitmap of another size the samples below would fall on
        // other places than meant.
        ASSERT_EQ(bitmap.width, 320 * scale);
        ASSERT_EQ(bitmap.height, 568 * scale);
        // Cuts the fraction off the pixel position. The far corner is given as (59.6, 49.6) so
        // that it lands on the last pixel of the box at both scales: (59, 49) at scale 1 and (119,
        // 99) at scale 2.
        auto at = [&](double x, double y) { return hasColor(bitmap, static_cast<int>(x * scale), static_cast<int>(y * scale), red); };
        EXPECT_TRUE(at(10, 20)) << scale;
        EXPECT_TRUE(at(59.6, 49.6)) << scale;
        // The right edge is exclusive: 60 points is pixel 60 or 120, the first one past the box.
        EXPECT_TRUE(hasColor(bitmap, static_cast<int>(60 * scale), static_cast<int>(30 * scale), white)) << scale;
        EXPECT_TRUE(hasColor(bitmap, static_cast<int>(9 * scale), static_cast<int>(30 * scale), white)) << scale;
    }
}

TEST_F(RendererTest, AlphaOfColoursAndOfWholeViews)
{
    addView({ 0, 0, 100, 20 }, blue.colorWithAlphaComponent(0.5));
    // A translucent view is drawn as one picture: its overlapping subviews do not show through
    // each other.
    auto group = addView({ 0, 40, 100, 20 }, std::nullopt);
    group->setAlpha(0.5);
    addView({ 0, 0, 60, 20 }, red, group.get());
    // In the overlap, x 40 to 60, blue lies over red. Faded together they give (0.5, 0.5, 1) on
    // white; faded one by one, the red would come through and give (0.5, 0.25, 0.75).
    addView({ 40, 0, 60, 20 }, blue, group.get());
    auto gone = addView({ 0, 80, 100, 20 }, red);
    // Zero alpha and the hidden flag are separate ways to vanish, so a red view is put up for
    // both.
    gone->setAlpha(0);
    auto hidden = addView({ 0, 100, 100, 20 }, red);
    hidden->setHidden(true);

    auto bitmap = draw();
    EXPECT_TRUE(hasColor(bitmap, 50, 10, Color::colorWithRed(0.5, 0.5, 1)));
    EXPECT_TRUE(hasColor(bitmap, 20, 50, Color::colorWithRed(1, 0.5, 0.5)));
    EXPECT_TRUE(hasColor(bitmap, 50, 50, Color::colorWithRed(0.5, 0.5, 1)));
    EXPECT_TRUE(hasColor(bitmap, 50, 90, white));
    EXPECT_TRUE(hasColor(bitmap, 50, 110, white));
}

TEST_F(RendererTest, ATranslucentViewsSubviewsOutsideItsBoundsStillShow)
{
    // The group a translucent view is drawn through is kept to what it paints; subviews that
    // stick out of it (moved, turned, or a picture larger than its image view) are part of that.
    auto group = addView({ 20, 20, 40, 40 }, red);
    group->setAlpha(0.5);
    // In the window this box covers x 80 to 120, wholly outside the group, which ends at x 60.
    addView({ 60, 0, 40, 40 }, blue, group.get());
    auto turned = addView({ 0, 60, 40, 40 }, blue, group.get());
    // The turn is about the view's centre, (40, 100) in the window, so a sample taken there holds
    // at any angle.
    turned->setTransform(kit::AffineTransform::makeRotation(0.3));
    for (double scale : { 1.0, 2.0 }) {
        auto bitmap = draw(scale);
        auto at = [&](double x, double y, const Color& color) { return hasColor(bitmap, int(x * scale), int(y * scale), color, 4); };
        EXPECT_TRUE(at(40, 40, Color::colorWithRed(1, 0.5, 0.5))) << scale;
        EXPECT_TRUE(at(100, 40, Color::colorWithRed(0.5, 0.5, 1))) << scale;
        EXPECT_TRUE(at(40, 100, Color::colorWithRed(0.5, 0.5, 1))) << scale;
        EXPECT_TRUE(at(150, 150, white)) << scale;
    }
}

TEST_F(RendererTest, CornersBordersAndClipping)
{
    auto round = addView({ 10, 10, 40, 40 }, red);
    // Half the side, so the square becomes a circle: at scale 2 its centre is (60, 60) and its
    // radius 40 pixels. Pixel (22, 22) is about 54 away from the centre and stays white; (22, 60)
    // is 38 away, within the 8 pixels of the border.
    round->layer().setCornerRadius(20);
    round->layer().setBorderWidth(4);
    round->layer().setBorderColor(blue);

    // Clipping: the overflowing subview is cut at the rounded bounds of the masking view only.
    auto clipping = addView({ 100, 10, 40, 40 }, white);
    clipping->layer().setCornerRadius(10);
    clipping->setClipsToBounds(true);
    // Twice as large as its parent: at scale 2 it reaches down to pixel 180 while the parent ends
    // at 100, so row 110 tells a clipped subview from an unclipped one.
    addView({ 0, 0, 80, 80 }, red, clipping.get());
    auto open = addView({ 200, 10, 40, 40 }, white);
    addView({ 0, 0, 80, 80 }, red, open.get());

    auto bitmap = draw(2);
    EXPECT_TRUE(hasColor(bitmap, 60, 60, red)); // the middle of the circle
    EXPECT_TRUE(hasColor(bitmap, 22, 22, white)); // its cut corner
    EXPECT_TRUE(hasColor(bitmap, 22, 60, blue)); // its border, inside the bounds
    EXPECT_TRUE(hasColor(bitmap, 19, 60, white)); // nothing outside them

    EXPECT_TRUE(hasColor(bitmap, 240, 60, red));
    // Inside the square bounds, but about 27 pixels from the corner's centre at (220, 40), where
    // the radius is 20.
    EXPECT_TRUE(hasColor(bitmap, 201, 21, white)); // the clipped corner
    EXPECT_TRUE(hasColor(bitmap, 240, 110, white)); // cut below the bounds
    EXPECT_TRUE(hasColor(bitmap, 440, 110, red)); // not cut without clipping
    EXPECT_TRUE(hasColor(bitmap, 401, 21, red));
}

TEST_F(RendererTest, TransformsTurnAboutTheCentreAndBoundsOriginsShiftTheContent)
{
    auto grown = addView({ 100, 100, 20, 20 }, red);
    // The centre (110, 110) stays put and the side grows from 20 to 40, so the view covers 90 to
    // 130 both ways.
    grown->setTransform(kit::AffineTransform::makeScale(2, 2));
    auto turned = addView({ 200, 100, 40, 10 }, blue);
    // A quarter turn about (220, 105) swaps the sides: the view now covers x 215 to 225 and y 85
    // to 125. Pixel (220, 88) is covered only after the turn, (205, 105) only before it.
    turned->setTransform(kit::AffineTransform::makeRotation(std::numbers::pi / 2));

    auto scrolled = addView({ 0, 300, 100, 100 }, std::nullopt);
    scrolled->setClipsToBounds(true);
    // The origin of the bounds is taken off the positions of the subviews: the red one at 60 shows
    // at 300 + 60 - 50 = 310, down to 330. The blue one would come out at 250, above the view,
    // where clipping removes it.
    scrolled->setBounds({ 0, 50, 100, 100 });
    addView({ 0, 60, 100, 20 }, red, scrolled.get());
    addView({ 0, 0, 100, 20 }, blue, scrolled.get()); // scrolled out of sight

    auto bitmap = draw();
    EXPECT_TRUE(hasColor(bitmap, 92, 92, red));
    EXPECT_TRUE(hasColor(bitmap, 127, 127, red));
    EXPECT_TRUE(hasColor(bitmap, 131, 110, white));
    EXPECT_TRUE(hasColor(bitmap, 220, 88, blue));
    EXPECT_TRUE(hasColor(bitmap, 205, 105, white));

    EXPECT_TRUE(hasColor(bitmap, 50, 315, red));
    EXPECT_TRUE(hasColor(bitmap, 50, 305, white));
    EXPECT_TRUE(hasColor(bitmap, 50, 335, white));
}

TEST_F(RendererTest, ShapeLayersFillAndStrokeTheirPaths)
{
    auto host = addView({ 0, 0, 320, 200 }, std::nullopt);
    auto triangle = std::make_shared<kit::ShapeLayer>();
    triangle->setFrame({ 10, 10, 100, 100 });
    kit::BezierPath path;
    path.moveToPoint({ 0, 0 });
    path.addLineToPoint({ 100, 0 });
    // The end point comes first, then the control point. The curve passes through (75, 75), beyond
    // the straight line between its ends. The sample at (80, 70) is (70, 60) in the path: outside
    // that line, inside the curve.
    path.addQuadCurveToPoint({ 0, 100 }, { 100, 100 });
    path.closePath();
    triangle->setPath(path);
    triangle->setFillColor(red);
    host->layer().addSublayer(triangle);

    auto ring = std::make_shared<kit::ShapeLayer>();
    ring->setFrame({ 150, 10, 100, 100 });
    // Paths are in the layer's own coordinates, so the ring's centre is (200, 60) in the window. A
    // line of 6 about radius 40 covers radii 37 to 43, and the sample at (200, 20) is 40 above the
    // centre.
    ring->setPath(kit::BezierPath::bezierPathWithArcCenter({ 50, 50 }, 40, 0, 2 * std::numbers::pi, true));
    ring->setFillColor(std::nullopt);
    ring->setStrokeColor(blue);
    ring->setLineWidth(6);
    host->layer().addSublayer(ring);

    auto bitmap = draw();
    EXPECT_TRUE(hasColor(bitmap, 20, 20, red));
    EXPECT_TRUE(hasColor(bitmap, 80, 70, red)); // inside the bulge of the curve
    EXPECT_TRUE(hasColor(bitmap, 105, 105, white));
    EXPECT_TRUE(hasColor(bitmap, 200, 20, blue)); // on the ring
    EXPECT_TRUE(hasColor(bitmap, 200, 60, white)); // its unfilled middle
}

TEST_F(RendererTest, AShapeLayerSpinningWithoutEndShowsTheFirstFrameOfItsPath)
{
    auto host = addView({ 0, 0, 320, 200 }, std::nullopt);
    auto spinner = std::make_shared<kit::ShapeLayer>();
    spinner->setFrame({ 10, 10, 100, 100 });
    spinner->setFillColor(red);
    host->layer().addSublayer(spinner);
    // The layer has a fill but no path, so whatever shows later can come only from the animation.
    EXPECT_TRUE(inkBox(draw(), { 0, 0, 320, 200 }, white).empty());

    auto spin = kit::LayerAnimation::keyframe("path", { kit::BezierPath::bezierPathWithRect({ 0, 0, 50, 50 }), kit::BezierPath::bezierPathWithRect({ 50, 50, 50, 50 }) }, 1);
    spin.repeatCount = kit::LayerAnimation::RepeatForever;
    spinner->addAnimation(spin, "spin");
    auto box = inkBox(draw(), { 0, 0, 320, 200 }, white);
    // The first rectangle, moved by the layer's origin of 10; the second one would put the box at
    // 60.
    EXPECT_EQ(box.x, 10);
    EXPECT_EQ(box.y, 10);
    EXPECT_EQ(box.width, 50);
    EXPECT_EQ(box.height, 50);

    spinner->removeAnimationForKey("spin");
    EXPECT_TRUE(inkBox(draw(), { 0, 0, 320, 200 }, white).empty());
}

TEST_F(RendererTest, GradientLayersBlendFromStartToEnd)
{
    auto host = addView({ 0, 0, 320, 200 }, std::nullopt);
    auto gradient = std::make_shared<kit::GradientLayer>();
    // An odd height gives a row whose centre is exactly halfway: row 50 is at 50.5 / 101 = 0.5.
    // With no start and end points set, the blend runs from top to bottom.
    gradient->setFrame({ 0, 0, 100, 101 });
    gradient->setColors({ red, blue });
    host->layer().addSublayer(gradient);
    auto sideways = std::make_shared<kit::GradientLayer>();
    sideways->setFrame({ 200, 0, 101, 100 });
    sideways->setColors({ red, red, blue });
    // Locations pair with the colours by index. Pixel 240 is at 40.5 / 101 = 0.4, between the two
    // reds, so still pure red; pixel 275 is at about 0.75, halfway from the second red to blue.
    sideways->setLocations({ 0, 0.5, 1 });
    sideways->setStartPoint({ 0, 0.5 });
    sideways->setEndPoint({ 1, 0.5 });
    host->layer().addSublayer(sideways);

    auto bitmap = draw();
    EXPECT_TRUE(hasColor(bitmap, 50, 0, red, 6));
    EXPECT_TRUE(hasColor(bitmap, 50, 50, Color::colorWithRed(0.5, 0, 0.5), 6));
    EXPECT_TRUE(hasColor(bitmap, 50, 100, blue, 6));
    EXPECT_TRUE(hasColor(bitmap, 240, 50, red, 6));
    EXPECT_TRUE(hasColor(bitmap, 275, 50, Color::colorWithRed(0.5, 0, 0.5), 6));
}

TEST_F(RendererTest, NavigationBarsShowTheirTintUnderTheStatusBarToo)
{
    auto bar = std::make_shared<kit::NavigationBar>();
    bar->setFrame({ 0, 20, 320, kit::NavigationBar::Height });
    window->addSubview(bar);
    bar->setBarTintColor(red);
    bar->setTranslucent(false);
    auto bitmap = draw();
    // Above the bar's own frame, which starts at y 20.
    EXPECT_TRUE(hasColor(bitmap, 160, 5, red));
    EXPECT_TRUE(hasColor(bitmap, 160, 60, red));
    EXPECT_TRUE(hasColor(bitmap, 160, 70, white));
    bar->setTranslucent(true);
    bitmap = draw();
    // What red at 85 % over the white window gives: 1 - 0.85 = 0.15 in green and blue.
    EXPECT_TRUE(hasColor(bitmap, 160, 40, Color::colorWithRed(1, 0.15, 0.15)));
}

TEST_F(RendererTest, TheInputBeingEditedShowsItsCaretAndItsSelection)
{
    const Color tint = kit::WidgetPainter::DefaultTintColor;
    auto field = std::make_shared<kit::TextField>(Rect { 20, 20, 200, 30 });
    field->setText("3:1");
    window->addSubview(field);
    auto view = std::make_shared<kit::TextView>(Rect { 20, 100, 200, 120 });
    view->setText("进球");
    window->addSubview(view);
    auto tinted = [&](const kit::Image::Bitmap& bitmap, const Rect& r) {
        // Sizes are rounded up so that a thin caret's fractional width does not shrink the region
        // to nothing.
        return countNear(bitmap, { static_cast<int>(r.x()), static_cast<int>(r.y()), static_cast<int>(std::ceil(r.width())), static_cast<int>(std::ceil(r.height())) }, tint, 40);
    };
    // Nothing edited: no caret anywhere.
    EXPECT_EQ(tinted(draw(), { 0, 0, 320, 568 }), 0);

    for (kit::View* input : { static_cast<kit::View*>(field.get()), static_cast<kit::View*>(view.get()) }) {
        // Editing moves from the field to the view in the second round, so the count over the
        // whole window also shows that the field's caret has gone.
        ASSERT_TRUE(input->becomeFirstResponder());
        window->layoutIfNeeded();
        // At the end of the text, where editing begins.
        Rect caret = input->convertRectTo(*dynamic_cast<kit::KeyInput&>(*input).shownCaretRect(), window.get());
        auto shown = draw();
        // At least one tinted pixel for each row of the caret.
        EXPECT_GE(tinted(shown, caret), static_cast<int>(caret.height())) << "a caret of the tint at the insertion point";
        // The negative inset grows the box by a point on every side, to take in softened edges.
        EXPECT_EQ(tinted(shown, { 0, 0, 320, 568 }), tinted(shown, caret.insetBy(-1, -1))) << "and nowhere else";
        // Its blink's hidden half draws none.
        advance(kit::TextCaret::OnSeconds + 0.1);
        EXPECT_EQ(tinted(draw(), caret.insetBy(-1, -1)), 0);
    }

    // A selection is a light wash of the tint behind the text.
    ASSERT_TRUE(field->becomeFirstResponder());
    // A start and a length: all three characters of the text.
    field->setSelectedRange({ 0, 3 });
    auto selected = draw();
    auto box = field->convertRectTo(field->selectionRects().at(0), window.get());
    // A quarter of the box is enough, as the glyphs cover part of the wash.
    EXPECT_GT(countNear(selected, { static_cast<int>(box.x()), static_cast<int>(box.y()), static_cast<int>(box.width()), static_cast<int>(box.height()) },
                  { 0.75, 0.87, 1, 1 }, 30),
        static_cast<int>(box.width() * box.height() / 4));
}

}
