/*
 * Turns a laid-out photo and the user's moves into cut pixels. A layout pass sets the zoom limits
 * from the photo and the view, and the end of a zoom goes to endZoom, which realigns the image
 * view with the hole and then updates the scroll range. On "done" the hole is carried through
 * three coordinate systems: the scroll view's content, the photo's points and the bitmap's pixels,
 * where the square is copied out. The weakly held delegate gets the result, and closing the editor
 * is left to it.
 */
#include "community/TLImageEditViewController.h"

#include "community/TLImageEditView.h"
#include "kit/base/Localization.h"
#include "kit/ui/Application.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/MemberAction.h"
#include "kit/ui/NavigationController.h"
#include "ui/ImageViewAdditional.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The factor that fits a picture of `image` into `box` keeping its aspect ratio.
double fitFactor(kit::Size image, kit::Size box)
{
    // A factor of 0 means there is nothing to fit; resetZoomScale and cropRect test for it before
    // they divide by the result.
    if (image.width <= 0 || image.height <= 0 || box.height <= 0)
        return 0;
    // The side that fills up first decides: a 400 x 300 photo in a 320 x 480 box has the larger
    // ratio (1.33 against 0.67), so the width gives 320 / 400 = 0.8 and a fitted size of 320 x
    // 240.
    return image.width / image.height > box.width / box.height ? box.width / image.width : box.height / image.height;
}

}

TLImageEditViewController::TLImageEditViewController() = default;

void TLImageEditViewController::setImage(std::shared_ptr<const kit::Image> image)
{
    m_image = std::move(image);
    // A photo set before the view is loaded waits in m_image until viewDidLoad hands it over.
    if (isViewLoaded())
        editView().imageView()->setImage(m_image);
}

TLImageEditView& TLImageEditViewController::editView()
{
    return static_cast<TLImageEditView&>(*view());
}

void TLImageEditViewController::loadView()
{
    auto edit = std::make_shared<TLImageEditView>();
    setView(edit);
    edit->scrollView()->setDelegate(std::dynamic_pointer_cast<kit::ScrollViewDelegate>(shared_from_this()));
    auto self = std::static_pointer_cast<TLImageEditViewController>(shared_from_this());
    edit->chooseButton()->addTarget(self, KIT_ACTION(&TLImageEditViewController::chooseAction), kit::ControlEventTouchUpInside);
    edit->cancelButton()->addTarget(self, KIT_ACTION(&TLImageEditViewController::cancelAction), kit::ControlEventTouchUpInside);
}

void TLImageEditViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    setTitle(kit::localizedString("Choose_Preview"));
    editView().imageView()->setImage(m_image);
}

void TLImageEditViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    kit::Application::sharedApplication().setStatusBarHidden(false);
    // TLImagePickerController hides its bar, so it has to be shown again here for the title and
    // the "Rechoose" item to be seen.
    if (auto* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
}

void TLImageEditViewController::viewDidLayoutSubviews()
{
    kit::ViewController::viewDidLayoutSubviews();
    // The limits come first because the check below needs the new minimum: a scale under it would
    // leave part of the hole uncovered.
    resetZoomScale();
    auto& scroll = *editView().scrollView();
    if (scroll.zoomScale() < scroll.minimumZoomScale()) {
        const double minimum = scroll.minimumZoomScale();
        scroll.setZoomScale(minimum);
        endZoom(minimum);
    }
    // The photo starts centred, once the first layout and zoom have given the scroll view its
    // content.
    if (!m_centred && !editView().bounds().isEmpty()) {
        // Set once, so that later layout passes do not pull the photo away from where the user has
        // moved it.
        m_centred = true;
        editView().centreContent();
    }
}

void TLImageEditViewController::resetZoomScale()
{
    auto& edit = editView();
    auto& scroll = *edit.scrollView();
    const auto photo = m_image ? m_image->size() : kit::Size {};
    const double fit = fitFactor(photo, edit.bounds().size);
    if (fit <= 0)
        return;
    const double side = edit.frameSide();
    // The larger quotient makes both sides cover the hole: with a hole of 280 and a fitted photo
    // of 320 x 240 they are 0.875 and 1.17, so the minimum is 1.17.
    const double minimum = std::max(side / (photo.width * fit), side / (photo.height * fit));
    scroll.setMinimumZoomScale(minimum);
    // A very long photo can need more than MaximumZoom to cover the hole; raising the maximum
    // keeps it from falling below the minimum.
    scroll.setMaximumZoomScale(std::max(minimum, MaximumZoom));
}

kit::View* TLImageEditViewController::viewForZoomingInScrollView(kit::ScrollView&)
{
    animateContentSize();
    return editView().imageView().get();
}

void TLImageEditViewController::scrollViewDidEndZooming(kit::ScrollView&, kit::View* zoomed, double scale)
{
    if (zoomed != editView().imageView().get())
        return;
    endZoom(scale);
}

void TLImageEditViewController::endZoom(double scale)
{
    auto& edit = editView();
    auto& scroll = *edit.scrollView();
    auto& image = *edit.imageView();
    if (scroll.zoomScale() < scroll.minimumZoomScale()) {
        const double minimum = scroll.minimumZoomScale();
        scroll.setZoomScale(minimum);
        const auto size = edit.bounds().size;
        image.setFrame({ image.frame().x(), image.frame().y(), minimum * size.width, minimum * size.height });
    } else {
        const auto before = image.frame().origin;
        const auto after = edit.alignedOrigin(image.frame().size, ImageViewAdditional::sizeForImageScaleAspectFit(image));
        image.setFrame({ after.x, after.y, image.frame().width(), image.frame().height() });
        // The offset moves by as much as the image view did, so the photo stays put on the screen:
        // if the origin goes from y 0 to 30, an offset of 100 becomes 130.
        if (scale > 1) {
            const auto offset = scroll.contentOffset();
            scroll.setContentOffset({ offset.x + after.x - before.x, offset.y + after.y - before.y });
        }
    }
    animateContentSize();
}

void TLImageEditViewController::animateContentSize()
{
    if (!isViewLoaded())
        return;
    auto scroll = editView().scrollView();
    auto image = editView().imageView();
    kit::View::animate(ContentSizeAnimation, [scroll, image] {
        const auto frame = image->frame();
        // Adding the origin once more leaves the same margin after the image view as before it: x
        // 20 and width 320 give 20 + 320 + 20 = 360.
        scroll->setContentSize({ frame.maxX() + frame.minX(), frame.maxY() + frame.minY() });
    });
}

kit::Rect TLImageEditViewController::cropRect(kit::Rect hole, kit::Rect imageFrame, kit::Size photo)
{
    const double k = fitFactor(photo, imageFrame.size);
    if (k <= 0)
        return {};
    // The hole in the image view's own coordinates, less the empty bands of the fitted photo.
    const double x = (hole.x() - imageFrame.x() - (imageFrame.width() - photo.width * k) / 2) / k;
    // Example: a 400 x 300 photo in an 800 x 1000 frame at the origin has k = 2 and bands of 200
    // above and below. A hole at (100, 300) with side 280 then gives x = 50, y = (300 - 200) / 2 =
    // 50 and a side of 140.
    const double y = (hole.y() - imageFrame.y() - (imageFrame.height() - photo.height * k) / 2) / k;
    const double side = hole.width() / k;
    return { x, y, side, side };
}

kit::Rect TLImageEditViewController::pixelSquare(kit::Rect crop, const kit::Image& image)
{
    const auto& bitmap = image.bitmap();
    if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0)
        return {};
    const double scale = image.scale() > 0 ? image.scale() : 1.0;
    // Rounded once, in pixels: the side, then the corner; the square keeps its side when it is
    // moved back inside.
    const long shorter = std::min(bitmap->width, bitmap->height);
    const long side = std::clamp(std::lround(crop.width() * scale), 0L, shorter);
    if (side <= 0)
        return {};
    // As side is at most the shorter bitmap side, the upper bounds here cannot be negative, which
    // std::clamp relies on. In an 800 pixel wide bitmap a side of 280 allows x up to 520, so 524
    // becomes 520.
    const long x = std::clamp(std::lround(crop.x() * scale), 0L, bitmap->width - side);
    const long y = std::clamp(std::lround(crop.y() * scale), 0L, bitmap->height - side);
    return { static_cast<double>(x), static_cast<double>(y), static_cast<double>(side), static_cast<double>(side) };
}

std::shared_ptr<const kit::Image> TLImageEditViewController::croppedImage(const kit::Image& image, kit::Rect pixels)
{
    const auto& bitmap = image.bitmap();
    if (!bitmap || pixels.isEmpty())
        return nullptr;
    const bool whole = pixels.x() == std::floor(pixels.x()) && pixels.y() == std::floor(pixels.y())
        && pixels.width() == std::floor(pixels.width()) && pixels.height() == std::floor(pixels.height());
    // The casts below would drop fractions and wrap negative values, so such rectangles are turned
    // away first.
    if (!whole || pixels.minX() < 0 || pixels.minY() < 0 || pixels.maxX() > bitmap->width || pixels.maxY() > bitmap->height)
        return nullptr;
    const auto left = static_cast<size_t>(pixels.x());
    const auto top = static_cast<size_t>(pixels.y());
    kit::Image::Bitmap cut;
    cut.width = static_cast<int>(pixels.width());
    cut.height = static_cast<int>(pixels.height());
    const auto rowBytes = static_cast<size_t>(cut.width) * 4;
    cut.rgba.resize(rowBytes * static_cast<size_t>(cut.height));
    for (size_t row = 0; row < static_cast<size_t>(cut.height); ++row) {
        // Pixels are 4 bytes each, in rows without padding: at width 800, left 520 and top 10 the
        // first row starts at byte (10 * 800 + 520) * 4 = 34080.
        const auto* from = bitmap->rgba.data() + ((top + row) * static_cast<size_t>(bitmap->width) + left) * 4;
        std::memcpy(cut.rgba.data() + row * rowBytes, from, rowBytes);
    }
    return kit::Image::imageWithBitmap(std::move(cut));
}

void TLImageEditViewController::chooseAction(kit::Control*)
{
    if (!m_image)
        return;
    auto& edit = editView();
    const auto& scroll = *edit.scrollView();
    const auto hole = edit.holeFrame();
    // The hole in the scroll view's content, where the image view's frame lies.
    const kit::Rect holeInContent { hole.x() + scroll.contentOffset().x, hole.y() + scroll.contentOffset().y, hole.width(), hole.height() };
    // The square actually cut is the one reported.
    const auto square = pixelSquare(cropRect(holeInContent, edit.imageView()->frame(), m_image->size()), *m_image);
    kit::ImagePickerInfo info;
    info.originalImage = m_image;
    info.editedImage = croppedImage(*m_image, square);
    info.cropRect = square;
    // The delegate may let go of the editor during the call; this reference keeps it alive until
    // the method returns.
    auto keep = shared_from_this();
    if (auto d = delegate())
        d->didFinishEditImageWithInfo(this, info);
}

void TLImageEditViewController::cancelAction(kit::Control*)
{
    auto keep = shared_from_this();
    if (auto d = delegate())
        d->imageEditControllerDidCancel(*this);
}
