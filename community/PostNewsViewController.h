#pragma once

#include "community/NewsChooseImageViewDelegate.h"
#include "community/TLImagePickerController.h"
#include "kit/services/MultiPhotoPickerController.h"
#include "kit/ui/ActionSheet.h"
#include "ui/BaseHudViewController.h"

#include <memory>
#include <vector>

namespace kit {
class Control;
class Image;
class PhotoAsset;
}
class PostNewsView;
class ReqSubmitNews;

// Writing a news post: an optional title (at most 20 UTF-16 units, measured on the text an edit
// leaves, as the comment editors measure: TextInputRules), a text and up to six photos
// from the camera (the photo picker, no crop) or the library (the multi-photo picker, allowed six
// less those chosen). A chosen photo is kept as what the strip shows (a thumbnail of the cell's
// size in pixels) and where it comes from (its library file; a camera photo reduced to the size it
// is sent at), never whole. "fabu" refuses a post without text and photos
// ("submit_news_no_content"); otherwise it shows the spinner, has the request decode and encode
// the photos at the size sent, two at a time, off the main thread and sends the post with
// the title only when it holds more than white space, and the text as typed, also when the user
// has left meanwhile (the request has the feeds reload: ReqSubmitNews). On success
// "submit_success1" shows for half a second before the screen goes back; a failure shows its
// message and keeps everything for another try. The encoding, the request and the way back hold
// the screen weakly. Opened behind the login and bound-mobile gates of its callers. Main thread.
class PostNewsViewController : public BaseHudViewController,
                               public kit::ActionSheetDelegate,
                               public kit::MultiPhotoPickerControllerDelegate,
                               public NewsChooseImageViewDelegate,
                               public TLImagePickerControllerDelegate {
public:
    static constexpr double SuccessNoticeDelay = 0.5;

    PostNewsViewController();
    ~PostNewsViewController() override;

    PostNewsView& postNewsView();
    // The photos as the strip shows them, in order (none before the view is loaded).
    const std::vector<std::shared_ptr<const kit::Image>>& images() const;

    void loadView() override;
    void viewDidLoad() override;

    void doneButtonClick(kit::Control*);
    void addImageButtonClick(kit::Control*);
    void pickPhotoFromSource(kit::ImagePickerSourceType);

    void clickedButtonAtIndex(kit::ActionSheet&, long buttonIndex) override;
    void didFinishPickingImageWithInfo(TLImagePickerController&, const kit::ImagePickerInfo&) override;
    void didFinishPickingAssets(kit::MultiPhotoPickerController&, const std::vector<kit::PickedAsset>&) override;
    void multiPhotoPickerControllerDidCancel(kit::MultiPhotoPickerController&) override;
    void newsChooseImageViewDidDelete(long index) override;

private:
    // A chosen photo: where it comes from and what the strip shows of it.
    struct ChosenPhoto {
        std::shared_ptr<const kit::PhotoAsset> source;
        std::shared_ptr<const kit::Image> shown;
    };

    // Adds photos while the strip has room.
    void addImages(const std::vector<ChosenPhoto>&);
    void showImages();
    void closeLibraryPicker(kit::MultiPhotoPickerController&);
    static void sendNews(const std::weak_ptr<PostNewsViewController>&, const std::shared_ptr<ReqSubmitNews>&);
    void didSend();
    void didFail(const RequestOutcome&);

    std::weak_ptr<kit::ActionSheet> m_actionSheet;
    // In the order the strip shows them.
    std::vector<ChosenPhoto> m_chosen;
};
