#include "kit/services/ImagePickerController.h"

#include "kit/base/Localization.h"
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
    if (isViewLoaded())
        showPage();
}

void ImagePickerController::setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate)
{
    m_delegate = delegate;
    NavigationController::setDelegate(std::dynamic_pointer_cast<NavigationControllerDelegate>(delegate.lock()));
}

void ImagePickerController::viewDidLoad()
{
    NavigationController::viewDidLoad();
    showPage();
}

void ImagePickerController::showPage()
{
    std::weak_ptr<ViewController> weak = weak_from_this();
    m_page = std::make_shared<PhotoGridViewController>(std::vector<std::shared_ptr<const Image>> {}, [weak](size_t index) {
        if (auto self = std::static_pointer_cast<ImagePickerController>(weak.lock()))
            self->choosePhotoAtIndex(index);
    });
    m_page->setTitle(localizedString(m_sourceType == ImagePickerSourceType::Camera ? "photo_library_no_camera" : "photo_library_title"));
    m_page->navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>(localizedString("photo_library_cancel"), BarButtonItem::Style::Plain, this, "cancel", [weak](BarButtonItem&) {
        if (auto self = std::static_pointer_cast<ImagePickerController>(weak.lock()))
            self->cancel();
    }));
    setViewControllers({ m_page }, false);
    // The library's pictures fill the page as they come (a folder's are decoded off the main
    // thread); a page replaced meanwhile keeps its own.
    if (isSourceTypeAvailable(m_sourceType) && m_sourceType != ImagePickerSourceType::Camera) {
        std::weak_ptr<PhotoGridViewController> page = m_page;
        PhotoLibrary::shared().loadPhotos([page](std::vector<std::shared_ptr<const Image>> photos) {
            if (auto shown = page.lock())
                shown->setPhotos(std::move(photos));
        });
    }
}

std::vector<std::shared_ptr<const Image>> ImagePickerController::offeredPhotos()
{
    view();
    return m_page ? m_page->photos() : std::vector<std::shared_ptr<const Image>> {};
}

bool ImagePickerController::choosePhotoAtIndex(size_t index)
{
    auto photos = offeredPhotos();
    if (index >= photos.size())
        return false;
    ImagePickerInfo info;
    info.originalImage = photos[index];
    auto keep = weak_from_this().lock();
    if (auto d = pickerDelegate())
        d->didFinishPickingMediaWithInfo(*this, info);
    return true;
}

void ImagePickerController::cancel()
{
    auto keep = weak_from_this().lock();
    if (auto d = pickerDelegate())
        d->imagePickerControllerDidCancel(*this);
}

}
