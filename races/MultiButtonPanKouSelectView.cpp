/*
 * Captions a button with an odds line and its match count, and sets its starting state from the
 * hidden keys. The base grid runs this while it builds the buttons, so the market type must be set
 * before the groups are.
 */
#include "races/MultiButtonPanKouSelectView.h"

#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/ui/Button.h"
#include "races/RaceFilterGroup.h"
#include "ui/DisplayText.h"

#include <algorithm>

namespace {

constexpr const char* MultiButtonPanKouSelectTitleFormat = "%@（%lu%@）";

}

void MultiButtonPanKouSelectView::setTextForButton(kit::Button& button, const Entry& group)
{
    if (group.races.empty())
        return;
    if (m_raceFilterByType != RaceFilterByObject::FilterType::ByRangQiu && m_raceFilterByType != RaceFilterByObject::FilterType::ByDaXiaoQiu) {
        button.setSelected(false);
        return;
    }
    // The key is compared with the localized text, not a fixed token, so the groups must be keyed
    // with that same string.
    const std::string shown = group.key == kit::localizedString("empty") ? kit::localizedString("filter_no_pankou") : DisplayText::name(group.key);
    button.setTitle(kit::format(MultiButtonPanKouSelectTitleFormat, { shown, static_cast<unsigned long>(group.races.size()), kit::localizedString("chang") }), kit::ControlStateNormal);
    const auto& hidden = selectedArray();
    button.setSelected(std::find(hidden.begin(), hidden.end(), group.key) == hidden.end());
}
