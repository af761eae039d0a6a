#pragma once

#include "kit/ui/NavigationController.h"

#include <memory>
#include <string>
#include <vector>

namespace kit {

class BarButtonItem;
class Image;
class MultiPhotoPickerController;
class PhotoAsset;
class PhotoGridViewController;

// One item the multi-photo picker hands back.
struct PickedAsset {
    static constexpr const char* PhotoMediaType = "photo";

    std::string mediaType = PhotoMediaType;
    // The photo in full size, as where it comes from: a file of the library, read and decoded only
    // when its picture is asked for, or a picture given whole. None unless the picker was told to
    // return full images.
    std::shared_ptr<const PhotoAsset> asset;
    // The photo to show: both sides at least the picker's thumbnail side in pixels (a picture
    // given whole is handed as it is). None unless the picker returns full images and was given
    // a thumbnail side.
    std::shared_ptr<const Image> thumbnail;
};

// What the multi-photo picker tells its delegate; both operations are optional. The picker never
// dismisses itself.
class MultiPhotoPickerControllerDelegate {
public:
    virtual ~MultiPhotoPickerControllerDelegate() = default;
    // The chosen items, in the order the user chose them.
    virtual void didFinishPickingAssets(MultiPhotoPickerController&, const std::vector<PickedAsset>&) { }
    virtual void multiPhotoPickerControllerDidCancel(MultiPhotoPickerController&) { }
};

// A picker of several photos of the library (PhotoLibrary; still images only; the grid of
// PhotoGridViewController, filled once the library is listed): taps toggle a photo, no more than
// the maximum can be chosen, and the done button hands back the chosen photos in the order they
// were chosen. With full images, the chosen pictures of the folder are decoded off the main thread
// at "done", one after the other, at the thumbnail side only (the smallest the decoder makes when
// none is set), and handed back once they are; a picture the decoder refuses then shows as
// unavailable and is left out. No picture is ever held whole: the post editor keeps only these
// thumbnails, so six 16-megapixel photos cost it about 17 MB once chosen and peak at about 51 MB
// over it while the post is sent (bench_post_photos).
// Tests (and the desktop host) use togglePhotoAtIndex, finish and cancel. Main thread.
class MultiPhotoPickerController : public NavigationController {
public:
    MultiPhotoPickerController();
    ~MultiPhotoPickerController() override;

    long maximumNumberOfSelection() const { return m_maximum; }
    void setMaximumNumberOfSelection(long m) { m_maximum = m; }
    bool returnsFullImages() const { return m_returnsFullImages; }
    void setReturnsFullImages(bool r) { m_returnsFullImages = r; }
    // The side in pixels that the handed-back thumbnails cover; 0 (the default) hands none back.
    int thumbnailSide() const { return m_thumbnailSide; }
    void setThumbnailSide(int pixels) { m_thumbnailSide = pixels; }
    std::shared_ptr<MultiPhotoPickerControllerDelegate> pickerDelegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<MultiPhotoPickerControllerDelegate> d) { m_delegate = std::move(d); }

    // The pictures the page offers now (none until a folder is listed); the page is made first
    // when needed.
    std::vector<std::shared_ptr<const PhotoAsset>> offeredAssets();
    // Chooses or unchooses a photo; false when the index is not offered, the picture shows as
    // unavailable or the maximum is reached.
    bool togglePhotoAtIndex(size_t);
    const std::vector<size_t>& selectedIndexes() const { return m_selected; }
    void finish();
    void cancel();

    void viewDidLoad() override;

private:
    void updateDoneButton();
    // The chosen photos, and the picture decoded of each (null where none was or it was refused).
    void handBack(const std::vector<std::shared_ptr<const PhotoAsset>>& chosen, const std::vector<std::shared_ptr<const Image>>& pictures);

    long m_maximum = 9;
    bool m_returnsFullImages = false;
    int m_thumbnailSide = 0;
    std::weak_ptr<MultiPhotoPickerControllerDelegate> m_delegate;
    std::shared_ptr<PhotoGridViewController> m_page;
    std::shared_ptr<BarButtonItem> m_doneButton;
    std::vector<size_t> m_selected;
    bool m_decoding = false;
};

}
