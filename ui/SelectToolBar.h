#pragma once

#include "kit/ui/View.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace kit {
class Button;
}

// Told of every selection of a SelectToolBar; optional.
class SelectToolBarDelegate {
public:
    virtual ~SelectToolBarDelegate() = default;
    // The index of the chosen button; always one of the bar's buttons.
    virtual void selectToolBarSelectedButtonDidChanged(int64_t) { }
};

// A bordered segmented bar of equal-width buttons with thin separators, placed in a page or in the
// navigation bar's top view. The caller makes the buttons (titles, colours per state) and hands
// them over; the bar owns their layout and which one is selected. Selecting by code tells the
// delegate exactly like a tap. The delegate and the selected button are held weakly. Main thread.
class SelectToolBar : public kit::View {
public:
    static constexpr uint64_t NotFound = std::numeric_limits<int64_t>::max();

    explicit SelectToolBar(const kit::Rect& frame = {});

    const std::vector<std::shared_ptr<kit::Button>>& buttons() const { return m_buttons; }
    // Replaces the buttons and rebuilds the separators in the current selectColor.
    void setButtons(std::vector<std::shared_ptr<kit::Button>>);
    // Makes the bar's buttons in its usual look, one a title, and sets them: the title in the select
    // colour on clear, and in `selectedTitleColor` on the select colour while selected, in the app's
    // font of `fontSize`. Set the select colour first.
    void setButtonTitles(const std::vector<std::string>& titles, double fontSize, const kit::Color& selectedTitleColor = kit::Color::whiteColor());
    kit::View& contentView() const { return *m_contentView; }
    const std::vector<std::shared_ptr<kit::View>>& vLineViews() const { return m_vLineViews; }

    const kit::Color& selectColor() const { return m_selectColor; }
    // The border takes it at once; separators keep the colour they were made with.
    void setSelectColor(const kit::Color&);
    double leftMargin() const { return m_leftMargin; }
    void setLeftMargin(double margin);
    double buttonHeight() const { return m_buttonHeight; }
    void setButtonHeight(double height);

    std::shared_ptr<SelectToolBarDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<SelectToolBarDelegate> delegate) { m_delegate = std::move(delegate); }

    std::shared_ptr<kit::Button> selectedButton() const { return m_selectedButton.lock(); }
    // The position of the selected button, or NotFound.
    uint64_t selectedIndex() const;
    // Selects as if the button had been tapped. A button that is not one of the bar's (or none)
    // deselects every button and leaves no selection; the delegate is not told then, since there
    // is no index of a button to give it.
    void setSelectedButton(const std::shared_ptr<kit::Button>&);
    // An index outside the buttons changes nothing.
    void setSelectedIndex(uint64_t);

    void buttonAction(kit::Button*);
    void layoutSubviews() override;

private:
    kit::Color m_selectColor;
    std::vector<std::shared_ptr<kit::Button>> m_buttons;
    std::weak_ptr<SelectToolBarDelegate> m_delegate;
    std::weak_ptr<kit::Button> m_selectedButton;
    double m_leftMargin = 0;
    double m_buttonHeight = 0;
    std::vector<std::shared_ptr<kit::View>> m_vLineViews;
    std::shared_ptr<kit::View> m_contentView = std::make_shared<kit::View>();
};
