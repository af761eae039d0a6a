#include "profile/SettingsViewController.h"

#include "kit/base/Localization.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Switch.h"
#include "service/KXConfigManager.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"

#include <array>

namespace {

constexpr const char* OrderCellIdentifier = "SettingsOrderCell";
constexpr const char* SwitchCellIdentifier = "SettingsSwitchCell";
constexpr double TextFontSize = 15;
constexpr double SwitchRowLeftMargin = 15;
struct OrderRow {
    const char* titleKey;
    RaceSortOrder order;
};
constexpr std::array<OrderRow, 2> OrderRows { { { "race_sort_by_time", RaceSortOrder::ByTime }, { "race_sort_by_league", RaceSortOrder::ByLeague } } };

struct SwitchRow {
    const char* titleKey;
    bool (KXConfigManager::*read)() const;
    void (KXConfigManager::*write)(bool);
};
constexpr std::array<SwitchRow, 5> SwitchRows { {
    { "settings_goal_sound", &KXConfigManager::playSoundForGoal, &KXConfigManager::setPlaySoundForGoal },
    { "settings_goal_vibrate", &KXConfigManager::playVibrateForGoal, &KXConfigManager::setPlayVibrateForGoal },
    { "settings_goal_notice", &KXConfigManager::playNoticeViewForGoal, &KXConfigManager::setPlayNoticeViewForGoal },
    { "settings_only_faved", &KXConfigManager::playOnlyForFaved, &KXConfigManager::setPlayOnlyForFaved },
    { "settings_half_pankou", &KXConfigManager::showHalfPankou, &KXConfigManager::setShowHalfPankou },
} };

}

SettingsViewController::SettingsViewController(kit::TableViewStyle style)
    : BaseTableViewController(style)
{
}

void SettingsViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    tableView().reloadData();
}

long SettingsViewController::numberOfSectionsInTableView(kit::TableView&)
{
    return 2;
}

long SettingsViewController::numberOfRowsInSection(kit::TableView&, long section)
{
    return section == OrderSection ? static_cast<long>(OrderRows.size()) : static_cast<long>(SwitchRows.size());
}

std::shared_ptr<kit::TableViewCell> SettingsViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto& config = KXConfigManager::sharedInstance();
    auto row = static_cast<size_t>(indexPath.row);
    if (indexPath.section == OrderSection) {
        auto cell = table.dequeueReusableCellWithIdentifier(OrderCellIdentifier);
        if (!cell)
            cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Default, OrderCellIdentifier);
        cell->textLabel()->setFont(FontAdditional::defaultFontWithSize(TextFontSize));
        cell->textLabel()->setTextColor(ColorAdditional::textBlackColor());
        cell->textLabel()->setText(kit::localizedString(OrderRows[row].titleKey));
        bool chosen = config.raceSortBy() == OrderRows[row].order;
        cell->setAccessoryView(chosen ? std::make_shared<kit::ImageView>(kit::Image::imageNamed("Checkmark")) : nullptr);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<SettingSwitchTableViewCell>(table.dequeueReusableCellWithIdentifier(SwitchCellIdentifier));
    if (!cell) {
        cell = std::make_shared<SettingSwitchTableViewCell>(kit::TableViewCellStyle::Default, SwitchCellIdentifier);
        cell->setLeftMargin(SwitchRowLeftMargin);
        cell->setDelegate(sharedAs<SettingsViewController>());
    }
    cell->textLabel()->setFont(FontAdditional::defaultFontWithSize(TextFontSize));
    cell->textLabel()->setTextColor(ColorAdditional::textBlackColor());
    cell->textLabel()->setText(kit::localizedString(SwitchRows[row].titleKey));
    cell->switchButton().setOn((config.*SwitchRows[row].read)());
    cell->switchButton().setTag(static_cast<long>(row));
    return cell;
}

void SettingsViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    if (indexPath.section != OrderSection)
        return;
    KXConfigManager::sharedInstance().setRaceSortBy(OrderRows[static_cast<size_t>(indexPath.row)].order);
    table.reloadData();
}

void SettingsViewController::settingSwitchTableViewCellSwitchButtonClicked(SettingSwitchTableViewCell& cell)
{
    auto row = static_cast<size_t>(cell.switchButton().tag());
    if (row < SwitchRows.size())
        (KXConfigManager::sharedInstance().*SwitchRows[row].write)(cell.switchButton().isOn());
}
