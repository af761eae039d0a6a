#include "kit/services/MultiPhotoPickerController.h"

#include "kit/base/Localization.h"
#include "kit/services/PhotoGridViewController.h"
#include "kit/services/PhotoLibrary.h"
#include "kit/ui/BarButtonItem.h"

#include <algorithm>

namespace kit {

MultiPhotoPickerController::MultiPhotoPickerController() = default;

MultiPhotoPickerController::~MultiPhotoPickerController() = default;

void MultiPhotoPickerController::viewDidLoad()
{
    NavigationController::viewDidLoad();
    std::weak_ptr<ViewController> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<MultiPhotoPickerController>(weak.lock()); };
    m_page = std::make_shared<PhotoGridViewController>(std::vector<std::shared_ptr<const Image>> {}, [self](size_t index) {
        if (auto picker = self())
            picker->togglePhotoAtIndex(index);
    });
    m_page->setTitle(localizedString("photo_library_title"));
    m_page->navigationItem().setLeftBarButtonItem(std::make_shared<BarButtonItem>(localizedString("photo_library_cancel"), BarButtonItem::Style::Plain, this, "cancel", [self](BarButtonItem&) {
        if (auto picker = self())
            picker->cancel();
    }));
    m_doneButton = std::make_shared<BarButtonItem>(localizedString("photo_library_done"), BarButtonItem::Style::Done, this, "finish", [self](BarButtonItem&) {
        if (auto picker = self())
            picker->finish();
    });
    m_page->navigationItem().setRightBarButtonItem(m_doneButton);
    updateDoneButton();
    setViewControllers({ m_page }, false);
    // The library's pictures fill the page as they come (a folder's are decoded off the main
    // thread).
    std::weak_ptr<PhotoGridViewController> page = m_page;
    PhotoLibrary::shared().loadPhotos([page](std::vector<std::shared_ptr<const Image>> photos) {
        if (auto shown = page.lock())
            shown->setPhotos(std::move(photos));
    });
}

std::vector<std::shared_ptr<const Image>> MultiPhotoPickerController::offeredPhotos()
{
    view();
    return m_page ? m_page->photos() : std::vector<std::shared_ptr<const Image>> {};
}

bool MultiPhotoPickerController::togglePhotoAtIndex(size_t index)
{
    if (index >= offeredPhotos().size())
        return false;
    if (auto it = std::find(m_selected.begin(), m_selected.end(), index); it != m_selected.end()) {
        m_selected.erase(it);
    } else {
        if (static_cast<long>(m_selected.size()) >= m_maximum)
            return false;
        m_selected.push_back(index);
    }
    m_page->setChecked({ m_selected.begin(), m_selected.end() });
    updateDoneButton();
    return true;
}

void MultiPhotoPickerController::updateDoneButton()
{
    if (m_doneButton)
        m_doneButton->setEnabled(!m_selected.empty());
}

void MultiPhotoPickerController::finish()
{
    auto photos = offeredPhotos();
    std::vector<PickedAsset> assets;
    for (size_t index : m_selected) {
        PickedAsset asset;
        if (m_returnsFullImages && index < photos.size())
            asset.fullImage = photos[index];
        assets.push_back(std::move(asset));
    }
    auto keep = weak_from_this().lock();
    if (auto d = pickerDelegate())
        d->didFinishPickingAssets(*this, assets);
}

void MultiPhotoPickerController::cancel()
{
    auto keep = weak_from_this().lock();
    if (auto d = pickerDelegate())
        d->multiPhotoPickerControllerDidCancel(*this);
}

}
