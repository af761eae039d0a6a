/*
 * Shows an image in a scroll view under a dimming cover with a square hole, with two buttons on
 * top. The hole is computed from the view's bounds in one place, and the cover, the outline and
 * the image position all use it, so they stay in line when the size changes. Layout places the
 * image against the hole first and then derives the scrollable area from the image's final frame.
 * centreContent reads that area, so it has to run after a layout.
 */
#include "community/TLImageEditView.h"

#include "kit/base/Localization.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/ShapeLayer.h"
#include "ui/FontAdditional.h"
#include "ui/ImageViewAdditional.h"
#include "ui/ViewPosition.h"

#include <algorithm>

namespace {

constexpr double CoverOpacity = 0.5;
constexpr double TLImageEditButtonFontSize = 16;
constexpr double HighlightedTitleAlpha = 0.5;

std::shared_ptr<kit::Button> editorButton(const char* titleKey)
{
    auto button = std::make_shared<kit::Button>(kit::ButtonType::Custom);
    button->setBackgroundColor(kit::Color::clearColor());
    button->setTitle(kit::localizedString(titleKey), kit::ControlStateNormal);
    button->titleLabel()->setFont(FontAdditional::defaultFontWithSize(TLImageEditButtonFontSize));
    button->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
    button->setTitleColor(kit::Color::whiteColor().colorWithAlphaComponent(HighlightedTitleAlpha), kit::ControlStateHighlighted);
    return button;
}

}

TLImageEditView::TLImageEditView(const kit::Rect& frame)
    : kit::View(frame)
    , m_scrollView(std::make_shared<kit::ScrollView>())
    , m_imageView(std::make_shared<kit::ImageView>())
    , m_coverLayer(std::make_shared<kit::Layer>())
    , m_maskLayer(std::make_shared<kit::ShapeLayer>())
    , m_frameLayer(std::make_shared<kit::ShapeLayer>())
    , m_cancelButton(editorButton("cancel"))
    , m_chooseButton(editorButton("done"))
{
    setBackgroundColor(kit::Color::blackColor());
    m_scrollView->setAlwaysBounceHorizontal(true);
    m_scrollView->setAlwaysBounceVertical(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_imageView->setContentMode(kit::ContentMode::ScaleAspectFit);
    m_scrollView->addSubview(m_imageView);
    addSubview(m_scrollView);

    // The cover dims everything but the hole: the black outline around the hole, drawn at half
    // opacity.
    m_coverLayer->setOpacity(CoverOpacity);
    m_maskLayer->setBackgroundColor(kit::Color::clearColor());
    m_maskLayer->setFillColor(kit::Color::blackColor());
    m_coverLayer->addSublayer(m_maskLayer);
    layer().addSublayer(m_coverLayer);
    // The hole itself, drawn as a thin dashed white outline.
    m_frameLayer->setBackgroundColor(kit::Color::clearColor());
    m_frameLayer->setFillColor(kit::Color::clearColor());
    m_frameLayer->setStrokeColor(kit::Color::whiteColor().colorWithAlphaComponent(CoverOpacity));
    m_frameLayer->setLineWidth(1);
    layer().addSublayer(m_frameLayer);

    // Added after the cover, so the titles are drawn above it and are not dimmed.
    addSubview(m_cancelButton);
    addSubview(m_chooseButton);
}

double TLImageEditView::frameSide() const
{
    // The width alone sets the side of the square: a width of 320 with an inset of 20 would give
    // 280, whatever the height.
    return bounds().width() - 2 * HoleInset;
}

kit::Rect TLImageEditView::holeFrame() const
{
    const double side = frameSide();
    return { HoleInset, (bounds().height() - side) / 2, side, side };
}

kit::Point TLImageEditView::alignedOrigin(kit::Size frame, kit::Size fitted) const
{
    const double side = frameSide();
    const auto size = bounds().size;
    // The frame includes the empty bars that aspect fit leaves around the picture, so half their
    // total is subtracted to put the picture's own edge, not the frame's, at the hole's edge. A
    // picture smaller than the hole is pushed on to the far edge. Example: view 320 x 480, hole
    // side 280, picture 320 x 240 in a full-size frame. x is 0 + 20 - 0 = 20; y is 40 + 100 - 120
    // = 20, so the picture spans 140 to 380 and ends at the hole's bottom.
    return { std::max(side - fitted.width, 0.0) + ((size.width - side) / 2 - (frame.width - fitted.width) / 2),
        std::max(side - fitted.height, 0.0) + ((size.height - side) / 2 - (frame.height - fitted.height) / 2) };
}

void TLImageEditView::setupMaskLayer()
{
    const auto size = bounds().size;
    const auto hole = holeFrame();
    kit::BezierPath path;
    path.moveToPoint({ 0, 0 });
    path.addLineToPoint({ size.width, 0 });
    path.addLineToPoint({ size.width, size.height });
    // From the bottom edge the outline cuts up to the hole, runs round it against the outer
    // direction and returns along the same cut. The cut has no width, so a single closed path
    // fills everything except the hole.
    path.addLineToPoint({ hole.maxX(), size.height });
    path.addLineToPoint({ hole.maxX(), hole.minY() });
    path.addLineToPoint({ hole.minX(), hole.minY() });
    path.addLineToPoint({ hole.minX(), hole.maxY() });
    path.addLineToPoint({ hole.maxX(), hole.maxY() });
    path.addLineToPoint({ hole.maxX(), size.height });
    path.addLineToPoint({ 0, size.height });
    path.closePath();
    m_maskLayer->setPath(std::move(path));
}

void TLImageEditView::setupFrameLayer()
{
    // The path is in the layer's own coordinates, so the layer needs its frame before this runs.
    m_frameLayer->setPath(kit::BezierPath::bezierPathWithRect(m_frameLayer->bounds()));
}

void TLImageEditView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const auto bounds = this->bounds();
    m_scrollView->setFrame(bounds);
    m_coverLayer->setFrame(bounds);
    m_maskLayer->setFrame({ 0, 0, bounds.width(), bounds.height() });
    setupMaskLayer();
    const auto hole = holeFrame();
    m_frameLayer->setFrame(hole);
    // A zoomed image view carries its zoom in its frame, so the size is reset only at scale 1. The
    // origin given here is provisional; the aligned one replaces it below at any scale.
    if (m_scrollView->zoomScale() == 1)
        m_imageView->setFrame({ hole.x(), hole.y(), bounds.width(), bounds.height() });
    const auto origin = alignedOrigin(m_imageView->frame().size, ImageViewAdditional::sizeForImageScaleAspectFit(*m_imageView));
    ViewPosition::moveOriginToPoint(*m_imageView, origin);
    setupFrameLayer();
    m_cancelButton->setFrame({ 0, bounds.height() - ButtonHeight, ButtonWidth, ButtonHeight });
    m_chooseButton->setFrame({ bounds.width() - ButtonWidth, bounds.height() - ButtonHeight, ButtonWidth, ButtonHeight });
    const auto image = m_imageView->frame();
    // Leaves as much room after the image as before it. In the example of alignedOrigin the
    // content is 360 x 520 in a 320 x 480 view, so the picture can be dragged 40 points each way,
    // exactly from one edge of the hole to the opposite one.
    m_scrollView->setContentSize({ std::max(image.maxX() + image.minX(), m_scrollView->frame().width()),
        std::max(image.maxY() + image.minY(), m_scrollView->frame().height()) });
}

void TLImageEditView::centreContent()
{
    const auto content = m_scrollView->contentSize();
    const auto size = m_scrollView->bounds().size;
    // Half of the excess on each axis: content 360 wide in a width of 320 gives 20. Layout makes
    // the content at least as large as the scroll view, so with its sizes the offset does not go
    // negative.
    m_scrollView->setContentOffset({ (content.width - size.width) / 2, (content.height - size.height) / 2 });
}
