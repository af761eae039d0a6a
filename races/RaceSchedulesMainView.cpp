/*
 * Builds the day bar from the screen width and the current moment, and stacks it above an empty
 * container that the view controller fills. The buttons are created once, in the constructor;
 * updateToolBarButtons later gives the same objects new titles, so an index keeps meaning "that
 * many days from now". Frames are worked out afresh on each layout pass.
 */
#include "races/RaceSchedulesMainView.h"

#include "kit/base/Date.h"
#include "kit/base/Localization.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/Screen.h"
#include "service/DateHelpers.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"
#include "ui/RoundDotIndicator.h"

#include <cmath>

namespace {

// Layout.
constexpr double ToolbarInset = 15;
constexpr double TodayFontSize = 11;
constexpr double DayFontSize = 13;
constexpr const char* DayTitleColor = "73A795";
constexpr const char* DayPattern = "dd";
constexpr const char* TodayKey = "race_today";

}

RaceSchedulesMainView::RaceSchedulesMainView()
    : m_toolbarContentView(std::make_shared<kit::View>())
    , m_toolbar(std::make_shared<RoundDotToolbar>())
    , m_bottomContentView(std::make_shared<kit::View>())
{
    setBackgroundColor(ColorAdditional::backgroundLightGrayColor());
    m_toolbar->setIndicator(std::make_shared<RoundDotIndicator>());
    m_toolbar->setButtons(createToolBarButtons());
    // The strip takes the bar's colour so that the 15-point insets beside the bar look like part
    // of it.
    m_toolbarContentView->setBackgroundColor(m_toolbar->backgroundColor());
    m_toolbarContentView->addSubview(m_toolbar);
    addSubview(m_toolbarContentView);
    addSubview(m_bottomContentView);
}

// Rounds up, so a leftover part of a slot still earns a button: 375 / 56 = 6.70 gives 7, and an
// exact 392 / 56 also gives 7.
long RaceSchedulesMainView::numberOfDays(double width)
{
    return static_cast<long>(std::ceil(static_cast<float>(width) / static_cast<float>(DayWidth)));
}

std::vector<std::shared_ptr<kit::Button>> RaceSchedulesMainView::createToolBarButtons() const
{
    const long count = numberOfDays(kit::Screen::mainScreen().bounds().width());
    const kit::Date now = kit::Date::now();
    std::vector<std::shared_ptr<kit::Button>> buttons;
    for (long i = 0; i < count; ++i) {
        auto button = std::make_shared<kit::Button>();
        if (i == 0) {
            button->setTitle(kit::localizedString(TodayKey), kit::ControlStateNormal);
            button->titleLabel()->setFont(FontAdditional::defaultBoldFontWithSize(TodayFontSize));
        } else {
            // Each day is a multiple of 86400 seconds added to one shared `now`; the view
            // controller uses the same sum to turn an index back into a date.
            auto day = now.addingSeconds(static_cast<double>(i) * SecondsPerDay);
            // A day that can't be formatted keeps its button with an empty title, because dropping
            // it would shift the indices after it.
            button->setTitle(DateHelpers::stringWithFormat(day, DayPattern).value_or(""), kit::ControlStateNormal);
            button->titleLabel()->setFont(FontAdditional::defaultBoldFontWithSize(DayFontSize));
        }
        button->setTitleColor(kit::Color::colorWithHexRGB(DayTitleColor), kit::ControlStateNormal);
        button->setTitleColor(kit::Color::whiteColor(), kit::ControlStateHighlighted);
        button->setTitleColor(kit::Color::whiteColor(), kit::ControlStateSelected);
        buttons.push_back(std::move(button));
    }
    return buttons;
}

void RaceSchedulesMainView::updateToolBarButtons()
{
    auto fresh = createToolBarButtons();
    const auto& buttons = m_toolbar->buttons();
    // The new set is counted from the screen's present width and may differ in size from the
    // bar's, so the loop stops at the shorter one.
    for (size_t i = 0; i < buttons.size() && i < fresh.size(); ++i)
        buttons[i]->setTitle(fresh[i]->titleForState(kit::ControlStateNormal), kit::ControlStateNormal);
    m_toolbar->setNeedsLayout();
}

void RaceSchedulesMainView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const double width = bounds().width();
    const double height = bounds().height();
    // The strip covers y -1 to 37 and the container starts at 38; the view controller bridges that
    // point by placing the list at -1 inside the container.
    m_toolbarContentView->setFrame({ 0, -1, width, ToolbarHeight });
    m_toolbar->setFrame({ ToolbarInset, 0, width - 2 * ToolbarInset, ToolbarHeight });
    m_bottomContentView->setFrame({ 0, ToolbarHeight, width, height - ToolbarHeight });
}
