/*
 * Offers the camera or the photo library in an action sheet and translates the tapped index into a
 * picker source. The caller passes the index its delegate receives to sourceForButton.
 */
#include "ui/PhotoSourceActionSheet.h"

#include "kit/base/Localization.h"
#include "kit/ui/Button.h"
#include "kit/ui/NavigationController.h"
#include "ui/CustomActionSheet.h"

#include <string>
#include <vector>

std::shared_ptr<kit::ActionSheet> PhotoSourceActionSheet::show(kit::ViewController& screen, std::weak_ptr<kit::ActionSheetDelegate> delegate)
{
    // The order of these two titles must match TakePhotoButton and ChooseFromLibraryButton, which
    // are their indices.
    auto sheet = std::make_shared<CustomActionSheet>(std::nullopt, std::move(delegate), kit::localizedString("cancel"), std::nullopt,
        std::vector<std::string> { kit::localizedString("Take_a_photo"), kit::localizedString("Choose_From_Library") });
    if (!kit::ImagePickerController::isSourceTypeAvailable(kit::ImagePickerSourceType::Camera)) {
        if (auto* camera = sheet->buttonAtIndex(TakePhotoButton))
            camera->setEnabled(false);
    }
    auto* navigation = screen.navigationController();
    // The navigation controller's view is used only if already loaded; otherwise the sheet goes
    // over the screen's own view.
    kit::View* over = navigation && navigation->isViewLoaded() ? navigation->view().get() : screen.view().get();
    sheet->showInView(over);
    return sheet;
}

std::optional<kit::ImagePickerSourceType> PhotoSourceActionSheet::sourceForButton(long buttonIndex)
{
    if (buttonIndex == TakePhotoButton)
        return kit::ImagePickerSourceType::Camera;
    if (buttonIndex == ChooseFromLibraryButton)
        return kit::ImagePickerSourceType::PhotoLibrary;
    // Cancel and every other index end here.
    return std::nullopt;
}
