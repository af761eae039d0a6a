#pragma once

#include "kit/ui/ActionSheet.h"

#include <cstdint>

namespace kit {
class Button;
}

// The app's action sheet: the platform's, with every button in the app font of 16 points and grey
// titles (9DA4A8) on disabled buttons. Main thread.
class CustomActionSheet : public kit::ActionSheet {
public:
    CustomActionSheet(std::optional<std::string> title, std::weak_ptr<kit::ActionSheetDelegate>, std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle, std::vector<std::string> otherButtonTitles);

    // The button at the index in display order; null when the index is not below the count.
    kit::Button* buttonAtIndex(uint64_t index) const;
};
