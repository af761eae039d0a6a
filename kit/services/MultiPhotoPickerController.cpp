/*
 * Lets the user tap several library photos and hands the chosen ones to a delegate. Loading the
 * view builds a grid page with cancel and done buttons, then fills it from the photo library. Taps
 * come back from the page by index and change an ordered list of indexes, from which the check
 * marks and the done button follow. Finishing either hands back at once or first tries each chosen
 * file in the decoder on a background queue, and both ways end in the same hand-back step on the
 * main thread.
 */
#include "kit/services/MultiPhotoPickerController.h"

#include "kit/base/DispatchQueue.h"
#include "kit/base/Localization.h"
#include "kit/services/PhotoAsset.h"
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
    // The page and its buttons belong to the picker, so their callbacks hold it weakly; a strong
    // pointer here would form a cycle and keep the picker alive for good.
    std::weak_ptr<ViewController> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<MultiPhotoPickerController>(weak.lock()); };
    m_page = std::make_shared<PhotoGridViewController>(std::vector<std::shared_ptr<const PhotoAsset>> {}, [self](size_t index) {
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
    // The library's pictures fill the page once it is listed (a folder off the main thread).
    std::weak_ptr<PhotoGridViewController> page = m_page;
    // Given pictures arrive before this call returns, a folder's in a later main-thread task. The
    // page is held weakly, so a listing that ends after it has gone is dropped.
    PhotoLibrary::shared().loadAssets([page](std::vector<std::shared_ptr<const PhotoAsset>> assets) {
        if (auto shown = page.lock())
            shown->setAssets(std::move(assets));
    });
}

std::vector<std::shared_ptr<const PhotoAsset>> MultiPhotoPickerController::offeredAssets()
{
    // Asking for the view loads it, and that runs viewDidLoad, which makes the page.
    view();
    return m_page ? m_page->assets() : std::vector<std::shared_ptr<const PhotoAsset>> {};
}

bool MultiPhotoPickerController::togglePhotoAtIndex(size_t index)
{
    // The order matters: offeredAssets makes the page, and an index below its size proves that
    // m_page is set before it is used.
    if (index >= offeredAssets().size() || m_page->isUnavailable(index))
        return false;
    // The list keeps the order of choice. After taps on 4, 1 and 7, a second tap on 1 leaves 4, 7,
    // and a third puts it last: 4, 7, 1.
    if (auto it = std::find(m_selected.begin(), m_selected.end(), index); it != m_selected.end()) {
        m_selected.erase(it);
    } else {
        // Checked only when adding, so a photo can still be unchosen at the maximum. With 9
        // allowed and 9 chosen, a tenth is refused.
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
        m_doneButton->setEnabled(!m_selected.empty() && !m_decoding);
}

void MultiPhotoPickerController::finish()
{
    if (m_decoding)
        return;
    auto assets = offeredAssets();
    std::vector<std::shared_ptr<const PhotoAsset>> chosen;
    bool inMemory = true;
    for (size_t index : m_selected) {
        // An index past the list gets a null entry, so that chosen has one entry for each selected
        // index.
        chosen.push_back(index < assets.size() ? assets[index] : nullptr);
        // Stays true only while no chosen photo is a file, as a file has no image() and needs
        // decoding.
        inMemory = inMemory && (!chosen.back() || chosen.back()->image());
    }
    // Without full images the pictures are all null, but there must still be one for each photo,
    // because their number bounds the loop in handBack.
    if (!m_returnsFullImages || inMemory) {
        std::vector<std::shared_ptr<const Image>> pictures;
        for (const auto& asset : chosen)
            pictures.push_back(m_returnsFullImages && asset ? asset->image() : nullptr);
        handBack(chosen, pictures);
        return;
    }
    // The folder's pictures are decoded off the main thread, one after the other, at the size of a
    // thumbnail: that shows whether the decoder takes them, without holding any whole.
    m_decoding = true;
    updateDoneButton();
    std::weak_ptr<ViewController> weak = weak_from_this();
    // With no thumbnail side set, the decoder is still tried, at side 1, to find the files it
    // refuses.
    const int side = std::max(m_thumbnailSide, 1);
    DispatchQueue::global().async([weak, chosen = std::move(chosen), side] {
        std::vector<std::shared_ptr<const Image>> pictures;
        for (const auto& asset : chosen) {
            auto decoded = asset ? asset->thumbnail(side) : Result<std::shared_ptr<const Image>>(std::shared_ptr<const Image>());
            pictures.push_back(decoded ? *decoded : nullptr);
        }
        // The selection, the page and the button are used on the main thread only, so the result
        // goes back there. If the picker has gone by then, nothing is handed back.
        DispatchQueue::asyncMain([weak, chosen, pictures = std::move(pictures)] {
            if (auto self = std::static_pointer_cast<MultiPhotoPickerController>(weak.lock())) {
                self->m_decoding = false;
                self->updateDoneButton();
                self->handBack(chosen, pictures);
            }
        });
    });
}

// The chosen photos, each with where it comes from and its thumbnail when full images are asked
// for. One the decoder refused is left out, shown as unavailable and no longer chosen.
void MultiPhotoPickerController::handBack(const std::vector<std::shared_ptr<const PhotoAsset>>& chosen, const std::vector<std::shared_ptr<const Image>>& pictures)
{
    std::vector<PickedAsset> picked;
    std::vector<size_t> kept;
    for (size_t i = 0; i < m_selected.size() && i < pictures.size() && i < chosen.size(); ++i) {
        // A null picture means a refusal only when full images are asked for; otherwise each
        // picture is null and each photo is kept.
        if (m_returnsFullImages && !pictures[i]) {
            m_page->markUnavailable(m_selected[i]);
            continue;
        }
        PickedAsset asset;
        if (m_returnsFullImages) {
            asset.asset = chosen[i];
            if (m_thumbnailSide > 0)
                asset.thumbnail = pictures[i];
        }
        picked.push_back(std::move(asset));
        kept.push_back(m_selected[i]);
    }
    // The sizes differ only if a photo was left out. With 5, 2, 8 chosen and 2 refused, the
    // selection becomes 5, 8.
    if (kept.size() != m_selected.size()) {
        m_selected = std::move(kept);
        m_page->setChecked({ m_selected.begin(), m_selected.end() });
        updateDoneButton();
    }
    // The delegate may release the last other pointer to the picker during the call; this one
    // keeps it alive until the method ends.
    auto keep = weak_from_this().lock();
    if (auto d = pickerDelegate())
        d->didFinishPickingAssets(*this, picked);
}

void MultiPhotoPickerController::cancel()
{
    auto keep = weak_from_this().lock();
    if (auto d = pickerDelegate())
        d->multiPhotoPickerControllerDidCancel(*this);
}

}
