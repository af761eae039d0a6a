/*
 * Restyles the platform sheet once, in the constructor, and gives checked access to its buttons.
 */
#include "ui/CustomActionSheet.h"

#include "kit/ui/Button.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"

namespace {

constexpr double CustomActionSheetButtonFontSize = 16;

}

CustomActionSheet::CustomActionSheet(std::optional<std::string> title, std::weak_ptr<kit::ActionSheetDelegate> delegate, std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle, std::vector<std::string> otherButtonTitles)
    : kit::ActionSheet(std::move(title), std::move(delegate), std::move(cancelButtonTitle), std::move(destructiveButtonTitle), std::move(otherButtonTitles))
{
    setFont(FontAdditional::defaultFontWithSize(CustomActionSheetButtonFontSize));
    // The base constructor has already made the buttons from the titles, so they can be styled
    // here.
    for (const auto& button : buttons())
        button->setTitleColor(ColorAdditional::textGrayColor(), kit::ControlStateDisabled);
}

kit::Button* CustomActionSheet::buttonAtIndex(uint64_t index) const
{
    // The index is unsigned, so a negative number passed in becomes a huge one and also gives
    // null.
    if (index >= buttons().size())
        return nullptr;
    return buttons()[index].get();
}
