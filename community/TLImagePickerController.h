#pragma once

#include "community/TLImageEditViewController.h"
#include "kit/services/ImagePickerController.h"
#include "ui/BaseNavigationController.h"

#include <memory>

namespace kit {
class Control;
}
class TLImagePickerController;

// What the photo picker tells its delegate; both operations are optional. A cancel is told before
// the picker starts to close; a result once it has closed.
class TLImagePickerControllerDelegate {
public:
    virtual ~TLImagePickerControllerDelegate() = default;
    // The photo (upright), and where the crop editor was used the square cut and its rectangle.
    virtual void didFinishPickingImageWithInfo(TLImagePickerController&, const kit::ImagePickerInfo&) { }
    virtual void imagePickerControllerDidCancel(TLImagePickerController&) { }
};

// Takes one photo from the camera or the photo library through the platform's picker, turns it
// upright and, with `allowsEditing`, has the user cut a square out of it in the crop editor
// (pushed over the platform picker; "Rechoose" goes back to it). Made for one source, configured
// and presented modally by its user; it dismisses itself when the user has chosen or cancelled, and
// the crop editor's "cancel" ends the whole pick. Main thread.
class TLImagePickerController : public BaseNavigationController,
                                public kit::ImagePickerControllerDelegate,
                                public kit::NavigationControllerDelegate,
                                public TLImageEditViewControllerDelegate {
public:
    static std::shared_ptr<TLImagePickerController> initWithSourceType(kit::ImagePickerSourceType);

    kit::ImagePickerSourceType sourceType() const { return m_sourceType; }
    bool allowsEditing() const { return m_allowsEditing; }
    void setAllowsEditing(bool allowsEditing) { m_allowsEditing = allowsEditing; }
    std::shared_ptr<TLImagePickerControllerDelegate> pickerDelegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<TLImagePickerControllerDelegate> delegate) { m_delegate = std::move(delegate); }
    // The result last handed out.
    const kit::ImagePickerInfo& pickedInfo() const { return m_pickedInfo; }
    // The platform picker shown on the root page.
    const std::shared_ptr<kit::ImagePickerController>& picker() const { return m_picker; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void openPicker();
    // The crop editor's "Rechoose": back to the platform picker.
    void retokenAction(kit::Control*);

    void didFinishPickingMediaWithInfo(kit::ImagePickerController&, const kit::ImagePickerInfo&) override;
    void imagePickerControllerDidCancel(kit::ImagePickerController&) override;
    void willShowViewController(kit::NavigationController&, kit::ViewController&, bool animated) override;
    void didFinishEditImageWithInfo(TLImageEditViewController* editor, const kit::ImagePickerInfo&) override;
    void imageEditControllerDidCancel(TLImageEditViewController&) override;

    // Public for make_shared; use initWithSourceType.
    TLImagePickerController(std::shared_ptr<kit::ViewController> root, kit::ImagePickerSourceType);

private:
    void dismissSelf(std::function<void()> completion);

    kit::ImagePickerSourceType m_sourceType;
    bool m_allowsEditing = false;
    std::weak_ptr<TLImagePickerControllerDelegate> m_delegate;
    kit::ImagePickerInfo m_pickedInfo;
    std::shared_ptr<kit::ViewController> m_root;
    std::shared_ptr<kit::ImagePickerController> m_picker;
};
