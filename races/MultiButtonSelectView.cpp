/*
 * Builds and places a two-column grid of buttons, one per entry, and passes taps on to a delegate.
 * Setting the entries rebuilds the buttons and runs the subclass hook on each; frames come later,
 * from a layout pass or from asking for the height. Gaps and artwork follow the screen's size
 * class, while the button height is fixed. A button's index in the array, its tag and its entry's
 * index are the same number, so the three must stay in step.
 */
#include "races/MultiButtonSelectView.h"

#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/MemberAction.h"
#include "kit/ui/Screen.h"
#include "ui/CustomSelectButton.h"
#include "ui/FontAdditional.h"
#include "ui/ScreenSize.h"

#include <algorithm>

namespace {

constexpr double ShortGap = 5;
constexpr double LargeGap = 12;
constexpr double StandardGap = 10;
constexpr double MultiButtonSelectTitleFontSize = 13;
constexpr const char* TitleColor = "10AC7E";

double gap()
{
    if (ScreenSize::isShort())
        return ShortGap;
    return ScreenSize::isLarge() ? LargeGap : StandardGap;
}

const char* normalImageName()
{
    if (ScreenSize::isShort())
        return "multi_select_button_normal_320";
    return ScreenSize::isLarge() ? "multi_select_button_normal_plus" : "multi_select_button_normal";
}

const char* activityImageName()
{
    if (ScreenSize::isShort())
        return "multi_select_button_activity_320";
    return ScreenSize::isLarge() ? "multi_select_button_activity_plus" : "multi_select_button_activity";
}

}

void MultiButtonSelectView::setDataSource(std::vector<Entry> dataSource)
{
    m_dataSource = std::move(dataSource);
    // The old buttons leave the view before the array drops them; clearing the array alone would
    // leave them on screen as subviews.
    for (const auto& button : m_buttonsArray)
        button->removeFromSuperview();
    m_buttonsArray.clear();
    auto normal = kit::Image::imageNamed(normalImageName());
    auto activity = kit::Image::imageNamed(activityImageName());
    for (size_t i = 0; i < m_dataSource.size(); ++i) {
        auto button = std::make_shared<CustomSelectButton>();
        button->setTitleColor(kit::Color::colorWithHexRGB(TitleColor), kit::ControlStateNormal);
        button->setTitleColor(kit::Color::whiteColor(), kit::ControlStateHighlighted);
        button->setTitleColor(kit::Color::whiteColor(), kit::ControlStateSelected);
        // The artwork stretches to the button, so it is the background rather than the image.
        button->setBackgroundImage(normal, kit::ControlStateNormal);
        button->setBackgroundImage(activity, kit::ControlStateSelected);
        button->setBackgroundImage(activity, kit::ControlStateHighlighted);
        button->titleLabel()->setFont(FontAdditional::defaultFontWithSize(MultiButtonSelectTitleFontSize));
        button->setTag(static_cast<long>(i));
        button->addTarget(this, KIT_ACTION(&MultiButtonSelectView::buttonClicked), kit::ControlEventTouchUpInside);
        // The hook runs after the styling and the tag are set, so a subclass can read the tag or
        // override the look.
        setTextForButton(*button, m_dataSource[i]);
        addSubview(button);
        m_buttonsArray.push_back(std::move(button));
    }
}

void MultiButtonSelectView::layoutSubviews()
{
    kit::View::layoutSubviews();
    doLayout();
}

void MultiButtonSelectView::doLayout()
{
    const double g = gap();
    // Three gaps are taken off: left edge, middle and right edge. With a 320-wide screen and a gap
    // of 10, each button is (320 - 30) / 2 = 145 wide.
    const double width = (kit::Screen::mainScreen().bounds().width() - 3 * g) / 2;
    for (size_t i = 0; i < m_buttonsArray.size(); ++i) {
        const double column = static_cast<double>(i % 2);
        const double row = static_cast<double>(i / 2);
        // Index 3 gives column 1 and row 1; with a gap of 10 its top is 10 + 1 * (37 + 10) = 57.
        m_buttonsArray[i]->setFrame({ g + column * (width + g), g + row * (ButtonHeight + g), width, ButtonHeight });
    }
}

double MultiButtonSelectView::getViewHeight()
{
    // The frames must be current before the last one is read. Three buttons with a gap of 10 end
    // at 57 + 37 = 94, which gives a height of 104.
    doLayout();
    if (m_buttonsArray.empty())
        return BottomGap;
    return m_buttonsArray.back()->frame().maxY() + BottomGap;
}

void MultiButtonSelectView::buttonClicked(kit::Button* button)
{
    if (!button)
        return;
    // The delegate is held weakly, so a tap after it has gone is dropped.
    if (auto delegate = m_delegate.lock())
        delegate->multiButtonSelectViewSelectButtonClicked(*button);
}

void MultiButtonSelectView::selectAll(bool selected)
{
    for (const auto& button : m_buttonsArray)
        button->setSelected(selected);
}
