#pragma once

#include "kit/services/ImagePickerController.h"

#include <memory>
#include <optional>

namespace kit {
class ActionSheet;
class ActionSheetDelegate;
class ViewController;
}

// The sheet that asks where a photo comes from: "Take_a_photo" (index 0; disabled where the
// device has no camera), "Choose_From_Library" (index 1) and "cancel", in the app's action sheet,
// shown over the screen's navigation controller (or the screen itself). Main thread.
class PhotoSourceActionSheet {
public:
    static constexpr long TakePhotoButton = 0;
    static constexpr long ChooseFromLibraryButton = 1;

    // Shows the sheet for `screen`, telling `delegate` of the tapped button; returns it, so the
    // screen can recognise its own sheet in the delegate call.
    static std::shared_ptr<kit::ActionSheet> show(kit::ViewController& screen, std::weak_ptr<kit::ActionSheetDelegate> delegate);
    // The source a button of the sheet names; none for the cancel button.
    static std::optional<kit::ImagePickerSourceType> sourceForButton(long buttonIndex);
};
