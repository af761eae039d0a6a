#pragma once

#include "kit/services/ImagePickerController.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/ViewController.h"

#include <memory>

namespace kit {
class Control;
class Image;
}
class TLImageEditView;
class TLImageEditViewController;

// What the crop editor tells its delegate; both operations are optional.
class TLImageEditViewControllerDelegate {
public:
    virtual ~TLImageEditViewControllerDelegate() = default;
    // The crop: the photo, the square cut from it and the rectangle cut (in the photo's pixels).
    // The editor is null where a picker hands a result on without one.
    virtual void didFinishEditImageWithInfo(TLImageEditViewController* /*editor*/, const kit::ImagePickerInfo&) { }
    virtual void imageEditControllerDidCancel(TLImageEditViewController&) { }
};

// The square crop editor: the photo (upright) under a dimmed cover with a square hole; the user
// moves and zooms it until the wanted part fills the hole and taps "done" (the square cut from the
// photo's pixels goes to the delegate with the rectangle cut, in pixels) or "cancel". The zoom runs from the scale at which the
// photo just covers the hole up to 3 (or that scale, when larger). It derives from the platform's
// screen, not from the app's bases. Main thread.
class TLImageEditViewController : public kit::ViewController, public virtual kit::ScrollViewDelegate {
public:
    static constexpr double MaximumZoom = 3;
    static constexpr double ContentSizeAnimation = 0.3;

    TLImageEditViewController();

    const std::shared_ptr<const kit::Image>& image() const { return m_image; }
    void setImage(std::shared_ptr<const kit::Image>);
    std::shared_ptr<TLImageEditViewControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<TLImageEditViewControllerDelegate> delegate) { m_delegate = std::move(delegate); }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void resetZoomScale();
    void chooseAction(kit::Control*);
    void cancelAction(kit::Control*);

    kit::View* viewForZoomingInScrollView(kit::ScrollView&) override;
    void scrollViewDidEndZooming(kit::ScrollView&, kit::View*, double scale) override;

private:
    friend class TLImageEditViewControllerTestApi;

    TLImageEditView& editView();

    // The crop square, in the photo's points, of the hole `hole` over an image view showing the
    // photo of size `photo` aspect-fit in its frame `imageFrame` (both in the scroll view's
    // content): the hole's square less the fitted photo's empty bands, divided by its fit factor.
    static kit::Rect cropRect(kit::Rect hole, kit::Rect imageFrame, kit::Size photo);
    // The square that is cut, in the pixels of the photo's bitmap: the crop square (in points)
    // times the photo's scale, rounded once to whole pixels with one side for both (no longer than
    // the bitmap's shorter side) and moved back inside the bitmap where it leaves it. Empty for a
    // photo without pixels or a square without size.
    static kit::Rect pixelSquare(kit::Rect crop, const kit::Image&);
    // The pixels of the photo's bitmap inside a whole-pixel rectangle that lies within it, as a
    // picture of scale 1; null for any other rectangle.
    static std::shared_ptr<const kit::Image> croppedImage(const kit::Image&, kit::Rect pixels);

    void endZoom(double scale);
    void animateContentSize();

    std::shared_ptr<const kit::Image> m_image;
    std::weak_ptr<TLImageEditViewControllerDelegate> m_delegate;
    bool m_centred = false;
};
