#pragma once

#include "kit/ui/Geometry.h"
#include "kit/ui/NavigationController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

class Image;
class ImagePickerController;
class PhotoAsset;
class PhotoGridViewController;

enum class ImagePickerSourceType {
    PhotoLibrary = 0,
    Camera = 1,
    SavedPhotosAlbum = 2,
};

enum class ImagePickerCameraCaptureMode {
    Photo,
    Video,
};

// What a picker hands back: the picture as taken or chosen, and, where an editor was used, the cut
// picture and the rectangle cut (in the pixels of the picture's bitmap).
struct ImagePickerInfo {
    static constexpr const char* ImageMediaType = "public.image";

    std::string mediaType = ImageMediaType;
    std::shared_ptr<const Image> originalImage;
    std::shared_ptr<const Image> editedImage;
    std::optional<Rect> cropRect;
};

// What the camera and photo-library picker tells its delegate; both operations are optional. The
// picker never dismisses itself: its presenter does.
class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void didFinishPickingMediaWithInfo(ImagePickerController&, const ImagePickerInfo&) { }
    virtual void imagePickerControllerDidCancel(ImagePickerController&) { }
};

// The platform's camera and photo-library picker: a navigation controller whose page shows the
// photo library (PhotoLibrary) as a grid (PhotoGridViewController), filled once the library is
// listed; a tap on a picture picks it. A picture of the folder is decoded off the main thread when
// it is picked and handed over once it is; one the decoder refuses shows as unavailable and is not
// handed over. This device has no camera: isSourceTypeAvailable says so, and a camera picker shows
// an empty page that can only be cancelled. Tests (and the desktop host) pick with
// choosePhotoAtIndex and cancel with cancel. Main thread.
class ImagePickerController : public NavigationController {
public:
    static bool isSourceTypeAvailable(ImagePickerSourceType);

    ImagePickerController();
    ~ImagePickerController() override;

    ImagePickerSourceType sourceType() const { return m_sourceType; }
    void setSourceType(ImagePickerSourceType);
    bool allowsEditing() const { return m_allowsEditing; }
    void setAllowsEditing(bool a) { m_allowsEditing = a; }
    ImagePickerCameraCaptureMode cameraCaptureMode() const { return m_captureMode; }
    void setCameraCaptureMode(ImagePickerCameraCaptureMode m) { m_captureMode = m; }

    // The picker's delegate; when it is also a navigation controller delegate it hears of the
    // picker's pages too.
    std::shared_ptr<ImagePickerControllerDelegate> pickerDelegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<ImagePickerControllerDelegate>);

    // The pictures the page offers now (none for a camera, and none until a folder is listed); the
    // page is made first when needed.
    std::vector<std::shared_ptr<const PhotoAsset>> offeredAssets();
    // The user's hand. False for an index the page does not offer, a picture shown as unavailable
    // or while the picture picked before is being decoded.
    bool choosePhotoAtIndex(size_t);
    void cancel();

    void viewDidLoad() override;

private:
    void showPage();
    void didPick(const std::shared_ptr<const Image>&);

    ImagePickerSourceType m_sourceType = ImagePickerSourceType::PhotoLibrary;
    ImagePickerCameraCaptureMode m_captureMode = ImagePickerCameraCaptureMode::Photo;
    bool m_allowsEditing = false;
    std::weak_ptr<ImagePickerControllerDelegate> m_delegate;
    std::shared_ptr<PhotoGridViewController> m_page;
    bool m_decoding = false;
};

}
