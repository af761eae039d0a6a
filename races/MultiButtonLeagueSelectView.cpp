/*
 * Captions a league button and sets its starting state, run once by the base grid while it builds
 * each button. The name is read from the group's first match, the count from the group's size, and
 * the state from the hidden keys.
 */
#include "races/MultiButtonLeagueSelectView.h"

#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/ui/Button.h"
#include "races/RaceFilterGroup.h"
#include "service/models/ResLeague.h"
#include "ui/DisplayText.h"
#include "ui/ScreenSize.h"
#include "ui/races/RaceArrayAdditional.h"

#include <algorithm>

namespace {

constexpr const char* TitleFormat = "%@（%lu%@）";

}

void MultiButtonLeagueSelectView::setTextForButton(kit::Button& button, const Entry& group)
{
    // The call to front() below needs at least one match; an empty group leaves the button as it
    // came.
    if (group.races.empty())
        return;
    const auto& league = group.races.front()->league();
    // The null test on the league comes before the dereference, so a match without a league takes
    // the fallback text.
    std::string name = group.key == RaceNoLeagueKey || !league ? kit::localizedString("filter_no_league") : DisplayText::name(league->shortName());
    std::string unit = ScreenSize::isShort() ? std::string() : kit::localizedString("chang");
    button.setTitle(kit::format(TitleFormat, { name, static_cast<unsigned long>(group.races.size()), unit }), kit::ControlStateNormal);
    const auto& hidden = selectedArray();
    button.setSelected(std::find(hidden.begin(), hidden.end(), group.key) == hidden.end());
}
