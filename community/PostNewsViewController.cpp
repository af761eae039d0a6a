/*
 * Gathers a post from the page's two texts and a list of chosen photos, then sends it. The list
 * m_chosen is the single source for the photos: both pickers feed it through addImages, the
 * strip's delete button shrinks it, and showImages redraws the strip from it, so an index in the
 * strip is an index in the list. On the done button, doneButtonClick copies texts and photos into
 * a request, sendNews sends it once the photos are encoded, and didSend or didFail shows the
 * result if the screen is still there.
 */
#include "community/PostNewsViewController.h"

#include "community/NewsChooseImageView.h"
#include "community/PostNewsView.h"
#include "kit/base/Localization.h"
#include "kit/base/Utf8.h"
#include "kit/render/UploadEncoding.h"
#include "kit/services/PhotoAsset.h"
#include "kit/ui/Application.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Button.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/ProgressHud.h"
#include "kit/ui/Screen.h"
#include "service/requests/ReqSubmitNews.h"
#include "ui/CustomTextField.h"
#include "ui/ImageAddition.h"
#include "ui/NavigationBarButton.h"
#include "ui/PhotoSourceActionSheet.h"
#include "ui/UIPlaceHolderTextView.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr kit::Rect DoneButtonFrame { 0, 0, 50, 44 };
constexpr int32_t RightSide = 1;
constexpr const char* PostNewsTitleKey = "post_news";
constexpr const char* PostNewsDoneKey = "fabu";
constexpr const char* NoContentKey = "submit_news_no_content";
constexpr const char* PostNewsSuccessKey = "submit_success1";

}

PostNewsViewController::PostNewsViewController() = default;

PostNewsViewController::~PostNewsViewController() = default;

// The cast is unchecked and holds because loadView installs a PostNewsView as the view; keep the
// two in step.
PostNewsView& PostNewsViewController::postNewsView()
{
    return static_cast<PostNewsView&>(*view());
}

// The result is a reference, so the case without a page needs a vector that outlives the call; the
// static empty one serves for that.
const std::vector<std::shared_ptr<const kit::Image>>& PostNewsViewController::images() const
{
    // The strip holds the images it shows; they are set whenever the chosen photos change.
    static const std::vector<std::shared_ptr<const kit::Image>> none;
    // viewIfLoaded can give null, which is tested below; postNewsView would dereference the view
    // unchecked.
    auto* page = static_cast<PostNewsView*>(viewIfLoaded());
    return page ? page->chooseImageView()->images() : none;
}

void PostNewsViewController::loadView()
{
    auto page = PostNewsView::create(kit::Screen::mainScreen().bounds());
    // The strip reports deletions through this delegate; without it m_chosen would keep photos the
    // strip had dropped, and they would still be sent.
    page->chooseImageView()->setDelegate(std::static_pointer_cast<NewsChooseImageViewDelegate>(sharedAs<PostNewsViewController>()));
    setView(page);
}

void PostNewsViewController::viewDidLoad()
{
    BaseHudViewController::viewDidLoad();
    setTitle(kit::localizedString(PostNewsTitleKey));
    auto self = sharedAs<PostNewsViewController>();
    auto done = std::make_shared<NavigationBarButton>(DoneButtonFrame);
    done->setPostion(RightSide);
    done->setTitle(kit::localizedString(PostNewsDoneKey), kit::ControlStateNormal);
    done->setEnabled(true);
    done->addTarget(self, KIT_ACTION(&PostNewsViewController::doneButtonClick), kit::ControlEventTouchUpInside);
    navigationItem().setRightBarButtonItem(std::make_shared<kit::BarButtonItem>(done));
    // A newly loaded page has been given no photos for its strip, so the list behind it starts
    // empty too.
    m_chosen.clear();
    postNewsView().chooseImageView()->addImageButton()->addTarget(self, KIT_ACTION(&PostNewsViewController::addImageButtonClick), kit::ControlEventTouchUpInside);
}

void PostNewsViewController::doneButtonClick(kit::Control*)
{
    auto& page = postNewsView();
    // Editing ends before the texts are read, so the request gets what the fields hold afterwards.
    page.endEditing(true);
    const std::string& text = page.detailTextView()->text();
    const std::string& title = page.titleTextField()->text();
    // The title does not count as content: a title with a blank text and no photos is refused,
    // while one photo with a blank text goes through.
    if (kit::isBlank(text) && m_chosen.empty()) {
        sharedHudWithErrorText(kit::localizedString(NoContentKey), [] {});
        return;
    }
    auto request = std::make_shared<ReqSubmitNews>();
    if (!kit::isBlank(title))
        request->setTitle(title);
    request->setDetail(text);
    // Only the source half of each chosen photo travels with the request; the shown half is for
    // the strip. The list's order is the order handed over.
    std::vector<std::shared_ptr<const kit::PhotoAsset>> photos;
    photos.reserve(m_chosen.size());
    for (const auto& chosen : m_chosen)
        photos.push_back(chosen.source);
    request->setImages(std::move(photos));
    sharedHudWithMode(kit::ProgressHudMode::Indeterminate);
    // The photos are decoded and encoded off the main thread; the post goes out then, also when the
    // user has left the screen meanwhile.
    std::weak_ptr<PostNewsViewController> weakSelf = sharedAs<PostNewsViewController>();
    // The callback captures the request itself, so it stays alive until the encoding reports back,
    // although the local pointer ends here.
    request->encodePhotosInBackground([weakSelf, request] { sendNews(weakSelf, request); });
}

// Static because it may run after the screen is gone: it touches no member and looks for the
// screen only when an answer arrives.
void PostNewsViewController::sendNews(const std::weak_ptr<PostNewsViewController>& weakSelf, const std::shared_ptr<ReqSubmitNews>& request)
{
    // Nothing cancels the post; the request has the feeds reload (ReqSubmitNews), the screen only
    // shows how it went.
    request->request(
        [weakSelf](const std::shared_ptr<kit::HttpOperation>&) {
            // Locking at the moment of the answer keeps the screen alive for the length of
            // didSend; an expired pointer skips the notice and nothing else.
            if (auto self = weakSelf.lock())
                self->didSend();
        },
        [weakSelf](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) {
            if (auto self = weakSelf.lock())
                self->didFail(outcome);
        });
}

void PostNewsViewController::didSend()
{
    // The delay is set ahead of the notice it is meant for. The error-text HUD carries the success
    // message here, and its callback does the way back.
    setHudHideDelay(SuccessNoticeDelay);
    std::weak_ptr<PostNewsViewController> weakSelf = sharedAs<PostNewsViewController>();
    sharedHudWithErrorText(kit::localizedString(PostNewsSuccessKey), [weakSelf] {
        if (auto self = weakSelf.lock())
            self->navigationBackAction(nullptr);
    });
}

// Neither the page's texts nor m_chosen is touched, so another tap on the button builds a fresh
// request from the same content.
void PostNewsViewController::didFail(const RequestOutcome& outcome)
{
    sharedHudWithError(outcome, nullptr);
}

void PostNewsViewController::addImageButtonClick(kit::Control*)
{
    view()->endEditing(true);
    // Remembered so that clickedButtonAtIndex can tell this sheet's answers from those of another.
    m_actionSheet = PhotoSourceActionSheet::show(*this, std::static_pointer_cast<kit::ActionSheetDelegate>(sharedAs<PostNewsViewController>()));
}

void PostNewsViewController::clickedButtonAtIndex(kit::ActionSheet& sheet, long buttonIndex)
{
    // Compared by address. If the remembered sheet is gone, lock gives null, which no sheet's
    // address equals, and the click is ignored.
    if (m_actionSheet.lock().get() != &sheet)
        return;
    if (auto source = PhotoSourceActionSheet::sourceForButton(buttonIndex))
        pickPhotoFromSource(*source);
}

// Presents from the navigation controller when there is one, otherwise from this screen. A source
// other than the camera or the library opens nothing.
void PostNewsViewController::pickPhotoFromSource(kit::ImagePickerSourceType source)
{
    kit::ViewController* presenter = navigationController() ? static_cast<kit::ViewController*>(navigationController()) : this;
    auto self = sharedAs<PostNewsViewController>();
    if (source == kit::ImagePickerSourceType::Camera) {
        auto picker = TLImagePickerController::initWithSourceType(source);
        picker->setAllowsEditing(false);
        picker->setDelegate(std::static_pointer_cast<TLImagePickerControllerDelegate>(self));
        presenter->presentViewController(picker, true);
    } else if (source == kit::ImagePickerSourceType::PhotoLibrary) {
        auto picker = std::make_shared<kit::MultiPhotoPickerController>();
        // With four photos chosen, 6 - min(4, 6) leaves 2 to pick. The min keeps the unsigned
        // subtraction from wrapping round should the list ever be longer than the maximum.
        picker->setMaximumNumberOfSelection(static_cast<long>(NewsChooseImageView::MaximumImages - std::min(m_chosen.size(), NewsChooseImageView::MaximumImages)));
        picker->setReturnsFullImages(true);
        // What a cell of the strip shows, in pixels.
        const auto& screen = kit::Screen::mainScreen();
        // Rounded up so that the thumbnail is not a fraction of a pixel short of its cell: a side
        // of 70.5 points at scale 3 is 211.5 pixels and asks for 212.
        picker->setThumbnailSide(static_cast<int>(std::ceil(NewsChooseImageView::cellSide(screen.bounds().width()) * screen.scale())));
        picker->setDelegate(std::static_pointer_cast<kit::MultiPhotoPickerControllerDelegate>(self));
        presenter->presentViewController(picker, true);
    }
}

void PostNewsViewController::didFinishPickingImageWithInfo(TLImagePickerController& picker, const kit::ImagePickerInfo& info)
{
    // pickPhotoFromSource turns editing off, so the original is what arrives from there. A missing
    // image leaves the list as it was.
    auto image = picker.allowsEditing() ? info.editedImage : info.originalImage;
    if (!image)
        return;
    // Kept at the size it is sent at, which sends the same bytes as the whole photo would.
    const auto size = image->size();
    const auto sentSize = kit::UploadEncoding::uploadSize(size);
    // A photo already at its upload size is not resampled. If resizing yields nothing, the photo
    // is kept at its own size rather than lost.
    if (!(sentSize == size)) {
        if (auto reduced = ImageAddition::resizeImage(*image, sentSize))
            image = reduced;
    }
    // The one image serves as both halves: the source to send and the picture in the strip.
    addImages({ { kit::PhotoAsset::withImage(image), image } });
}

void PostNewsViewController::didFinishPickingAssets(kit::MultiPhotoPickerController& picker, const std::vector<kit::PickedAsset>& assets)
{
    closeLibraryPicker(picker);
    std::vector<ChosenPhoto> kept;
    for (const auto& asset : assets) {
        // Both halves are required, since sending needs the asset and the strip needs the
        // thumbnail; entries lacking either, and those that are not photos, are skipped.
        if (asset.mediaType == kit::PickedAsset::PhotoMediaType && asset.asset && asset.thumbnail)
            kept.push_back({ asset.asset, asset.thumbnail });
    }
    addImages(kept);
}

void PostNewsViewController::multiPhotoPickerControllerDidCancel(kit::MultiPhotoPickerController& picker)
{
    closeLibraryPicker(picker);
}

// Choosing and cancelling both leave the library picker through here, so the light status bar is
// set again either way.
void PostNewsViewController::closeLibraryPicker(kit::MultiPhotoPickerController& picker)
{
    kit::Application::sharedApplication().setStatusBarStyle(kit::StatusBarStyle::LightContent, false);
    picker.dismissViewControllerAnimated(true);
}

void PostNewsViewController::newsChooseImageViewDidDelete(long index)
{
    // Negative values are tested before the cast to unsigned. With three photos, 0 to 2 pass and 3
    // is ignored.
    if (index < 0 || static_cast<size_t>(index) >= m_chosen.size())
        return;
    m_chosen.erase(m_chosen.begin() + index);
    showImages();
}

// Photos past the limit are dropped silently, in picking order: with five held and three handed
// in, the first is added and the other two are not. The strip is redrawn once, after the loop.
void PostNewsViewController::addImages(const std::vector<ChosenPhoto>& photos)
{
    // Never more than the strip holds.
    for (const auto& photo : photos) {
        if (m_chosen.size() < NewsChooseImageView::MaximumImages)
            m_chosen.push_back(photo);
    }
    showImages();
}

// Hands the strip a complete new list instead of a change, so call it after each change to
// m_chosen.
void PostNewsViewController::showImages()
{
    std::vector<std::shared_ptr<const kit::Image>> shown;
    shown.reserve(m_chosen.size());
    for (const auto& chosen : m_chosen)
        shown.push_back(chosen.shown);
    postNewsView().chooseImageView()->setImages(std::move(shown));
    // The strip's frame is placed by the page, hence the new layout pass for the page and not just
    // new images for the strip.
    view()->setNeedsLayout();
}
