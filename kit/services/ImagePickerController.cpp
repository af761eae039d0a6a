/*
 * Shows a grid of photos as the picker's one page and passes the user's choice or cancellation to
 * a weakly held delegate. Loading the view, or changing the source type afterwards, builds a new
 * page, which the library fills later through a callback. A choice with its picture in memory is
 * reported at once; otherwise a background queue decodes it and the main queue reports it. The
 * callbacks hold weak pointers, so a picker or page that has gone is skipped.
 */
#include "kit/services/ImagePickerController.h"

#include "kit/base/DispatchQueue.h"
#include "kit/base/Localization.h"
#include "kit/services/PhotoAsset.h"
#include "kit/services/PhotoGridViewController.h"
#include "kit/services/PhotoLibrary.h"
#include "kit/ui/BarButtonItem.h"

namespace kit {

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType type)
{
    return type != ImagePickerSourceType::Camera;
}

ImagePickerController::ImagePickerController() = default;

ImagePickerController::~ImagePickerController() = default;

void ImagePickerController::setSourceType(ImagePickerSourceType type)
{
    m_sourceType = type;
    // Before the view is loaded storing the type is enough, since viewDidLoad builds the page from
    // it.
    if (isViewLoaded())
        showPage();
}

void ImagePickerController::setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate)
{
    m_delegate = delegate;
    // The cast gives null for a delegate that is not also a navigation delegate, so the base class
    // is then given an empty pointer.
    NavigationController::setDelegate(std::dynamic_pointer_cast<NavigationControllerDelegate>(delegate.lock()));
}

void ImagePickerController::viewDidLoad()
{
    NavigationController::viewDidLoad();
    showPage();
}

void ImagePickerController::showPage()
{
    // The picker owns the page and the page keeps these handlers, so a strong pointer here would
    // form a cycle.
    std::weak_ptr<ViewController> weak = weak_from_this();
    m_page = std::make_shared<PhotoGridViewController>(std::vector<std::shared_ptr<const PhotoAsset>> {}, [weak](size_t index) {
        if (auto self = std::static_pointer_cast<ImagePickerController>(weak.lock()))
            self->choosePhotoAtIndex(index);
    });
    m_page->setTitle(localizedString(m_sourceType == ImagePickerSourceType::Camera ? "photo_library_no_camera" : "photo_library_title"));
    m_page->navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>(localizedString("photo_library_cancel"), BarButtonItem::Style::Plain, this, "cancel", [weak](BarButtonItem&) {
        if (auto self = std::static_pointer_cast<ImagePickerController>(weak.lock()))
            self->cancel();
    }));
    setViewControllers({ m_page }, false);
    // The library's pictures fill the page once it is listed (a folder off the main thread); a page
    // replaced meanwhile keeps its own.
    if (isSourceTypeAvailable(m_sourceType) && m_sourceType != ImagePickerSourceType::Camera) {
        std::weak_ptr<PhotoGridViewController> page = m_page;
        PhotoLibrary::shared().loadAssets([page](std::vector<std::shared_ptr<const PhotoAsset>> assets) {
            if (auto shown = page.lock())
                shown->setAssets(std::move(assets));
        });
    }
}

std::vector<std::shared_ptr<const PhotoAsset>> ImagePickerController::offeredAssets()
{
    view();
    return m_page ? m_page->assets() : std::vector<std::shared_ptr<const PhotoAsset>> {};
}

bool ImagePickerController::choosePhotoAtIndex(size_t index)
{
    auto assets = offeredAssets();
    // The range test comes first: with an empty list, index 0 already fails (0 >= 0) and m_page is
    // not touched.
    if (index >= assets.size() || m_page->isUnavailable(index) || m_decoding)
        return false;
    const auto& asset = assets[index];
    if (asset->image()) {
        didPick(asset->image());
        return true;
    }
    // A file's picture is decoded off the main thread; the page may be gone by then.
    m_decoding = true;
    std::weak_ptr<ViewController> weak = weak_from_this();
    std::weak_ptr<PhotoGridViewController> page = m_page;
    // Capturing asset copies the shared pointer, so it outlives the local list it refers to.
    DispatchQueue::global().async([weak, page, asset, index] {
        auto decoded = asset->fullImage();
        std::shared_ptr<const Image> image = decoded ? *decoded : nullptr;
        DispatchQueue::asyncMain([weak, page, index, image = std::move(image)] {
            auto self = std::static_pointer_cast<ImagePickerController>(weak.lock());
            if (!self)
                return;
            // Cleared before the outcome is handled, so a failed decode or a delegate's callback
            // leaves the picker ready for another choice.
            self->m_decoding = false;
            if (image) {
                self->didPick(image);
                return;
            }
            if (auto shown = page.lock())
                shown->markUnavailable(index);
        });
    });
    // True here means only that decoding has started; it may still fail.
    return true;
}

void ImagePickerController::didPick(const std::shared_ptr<const Image>& image)
{
    ImagePickerInfo info;
    info.originalImage = image;
    // Holds the picker until the call returns, even if the delegate drops the last other reference
    // to it.
    auto keep = weak_from_this().lock();
    if (auto d = pickerDelegate())
        d->didFinishPickingMediaWithInfo(*this, info);
}

void ImagePickerController::cancel()
{
    auto keep = weak_from_this().lock();
    if (auto d = pickerDelegate())
        d->imagePickerControllerDidCancel(*this);
}

}
