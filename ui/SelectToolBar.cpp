/*
 * Keeps a row of buttons of which at most one is selected, and draws them as equal segments inside
 * a bordered box. Taps and selections by code meet in buttonAction, which marks the buttons,
 * remembers the chosen one and tells the delegate. The selection is remembered as a button, not as
 * a number, so selectedIndex looks its position up on each call. Changes of margin, height or
 * buttons only ask for a layout; layoutSubviews then works out the frames.
 */
#include "ui/SelectToolBar.h"

#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "ui/ColorfulButton.h"
#include "ui/FontAdditional.h"
#include "ui/ScreenSize.h"

#include <algorithm>

namespace {

constexpr const char* SelectColor = "10AF80";
constexpr double BorderWidth = 0.75;
constexpr double SelectToolBarCornerRadius = 3;
constexpr double NarrowMargin = 5;
constexpr double WideMargin = 7.5;
constexpr double DefaultButtonHeight = 28;
constexpr double SeparatorWidth = 1;

}

SelectToolBar::SelectToolBar(const kit::Rect& frame)
    : kit::View(frame)
    , m_selectColor(kit::Color::colorWithHexRGB(SelectColor))
{
    setBackgroundColor(kit::Color::clearColor());
    m_contentView->layer().setBorderWidth(BorderWidth);
    m_contentView->layer().setBorderColor(m_selectColor);
    m_contentView->layer().setCornerRadius(SelectToolBarCornerRadius);
    // Keeps the filled background of a selected end button inside the rounded corners.
    m_contentView->setClipsToBounds(true);
    addSubview(m_contentView);
    m_leftMargin = ScreenSize::isNarrow() ? NarrowMargin : WideMargin;
    m_buttonHeight = DefaultButtonHeight;
}

void SelectToolBar::setButtons(std::vector<std::shared_ptr<kit::Button>> buttons)
{
    auto action = KIT_ACTION(&SelectToolBar::buttonAction);
    // The caller may still hold the old buttons, so the bar's action is taken off them as well;
    // otherwise their taps would go on calling this bar.
    for (const auto& button : m_buttons) {
        button->removeTarget(this, action.name, kit::ControlEventTouchUpInside);
        button->removeFromSuperview();
    }
    for (const auto& line : m_vLineViews)
        line->removeFromSuperview();
    m_buttons = std::move(buttons);
    m_vLineViews.clear();
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        m_contentView->addSubview(m_buttons[i]);
        // The buttons belong to this bar, so the action never outlives it.
        m_buttons[i]->addTarget(this, action, kit::ControlEventTouchUpInside);
        // A separator follows each button but the last: three buttons get two lines, and a single
        // button gets none.
        if (i + 1 < m_buttons.size()) {
            auto line = std::make_shared<kit::View>();
            line->setBackgroundColor(m_selectColor);
            m_contentView->addSubview(line);
            m_vLineViews.push_back(line);
        }
    }
    setNeedsLayout();
}

void SelectToolBar::setButtonTitles(const std::vector<std::string>& titles, double fontSize, const kit::Color& selectedTitleColor)
{
    std::vector<std::shared_ptr<kit::Button>> buttons;
    for (const auto& title : titles) {
        auto button = std::make_shared<ColorfulButton>();
        button->titleLabel()->setFont(FontAdditional::defaultFontWithSize(fontSize));
        button->setTitle(title, kit::ControlStateNormal);
        button->setTitleColor(m_selectColor, kit::ControlStateNormal);
        button->setTitleColor(selectedTitleColor, kit::ControlStateSelected);
        button->setBackgroundColor(kit::Color::clearColor(), kit::ControlStateNormal);
        button->setBackgroundColor(m_selectColor, kit::ControlStateSelected);
        buttons.push_back(button);
    }
    setButtons(std::move(buttons));
}

// Buttons already made by setButtonTitles keep their old colours too, since those were copied into
// them.
void SelectToolBar::setSelectColor(const kit::Color& color)
{
    m_selectColor = color;
    m_contentView->layer().setBorderColor(color);
}

void SelectToolBar::setLeftMargin(double margin)
{
    m_leftMargin = margin;
    setNeedsLayout();
}

void SelectToolBar::setButtonHeight(double height)
{
    m_buttonHeight = height;
    setNeedsLayout();
}

uint64_t SelectToolBar::selectedIndex() const
{
    // The remembered button may be gone, or may have been replaced by setButtons, which leaves the
    // selection as it is. Both cases end in NotFound.
    auto selected = m_selectedButton.lock();
    auto it = std::find(m_buttons.begin(), m_buttons.end(), selected);
    return selected && it != m_buttons.end() ? static_cast<uint64_t>(it - m_buttons.begin()) : NotFound;
}

void SelectToolBar::setSelectedButton(const std::shared_ptr<kit::Button>& button)
{
    auto it = std::find(m_buttons.begin(), m_buttons.end(), button);
    if (!button || it == m_buttons.end()) {
        for (const auto& each : m_buttons)
            each->setSelected(false);
        m_selectedButton.reset();
        return;
    }
    m_selectedButton = button;
    buttonAction(button.get());
}

void SelectToolBar::setSelectedIndex(uint64_t index)
{
    if (index < m_buttons.size())
        setSelectedButton(m_buttons[index]);
}

// Tapping the button that is already selected runs through here again and tells the delegate once
// more. A button that is not in the bar changes nothing.
void SelectToolBar::buttonAction(kit::Button* tapped)
{
    auto it = std::find_if(m_buttons.begin(), m_buttons.end(), [tapped](const auto& b) { return b.get() == tapped; });
    if (it == m_buttons.end())
        return;
    auto index = static_cast<int64_t>(it - m_buttons.begin());
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setSelected(static_cast<int64_t>(i) == index);
    // Stored before the delegate is called, so a delegate that asks for selectedIndex gets the new
    // position.
    m_selectedButton = *it;
    if (auto delegate = m_delegate.lock())
        delegate->selectToolBarSelectedButtonDidChanged(index);
}

void SelectToolBar::layoutSubviews()
{
    kit::View::layoutSubviews();
    double width = frame().width();
    double height = frame().height();
    // With a width of 315 and a margin of 7.5 the box is 300 wide. Three buttons then get 100
    // each, and the separators start at 99.5 and 199.5, centred on the borders between segments.
    double boxWidth = width - 2 * m_leftMargin;
    m_contentView->setFrame({ m_leftMargin, (height - m_buttonHeight) / 2, boxWidth, m_buttonHeight });
    // Without buttons there is no segment width, and the division below would be by zero.
    if (m_buttons.empty())
        return;
    double segment = boxWidth / static_cast<double>(m_buttons.size());
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setFrame({ static_cast<double>(i) * segment, 0, segment, m_buttonHeight });
        if (i < m_vLineViews.size())
            m_vLineViews[i]->setFrame({ segment * static_cast<double>(i + 1) - SeparatorWidth / 2, 0, SeparatorWidth, m_buttonHeight });
    }
}
