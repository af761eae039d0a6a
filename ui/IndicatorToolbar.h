#pragma once

#include "ui/Toobar.h"

#include <cstdint>
#include <limits>

class IndicatorToolbar;

// Told of every selection of an IndicatorToolbar; optional.
class IndicatorToolbarDelegate {
public:
    virtual ~IndicatorToolbarDelegate() = default;
    // The delegate reads selectedIndex or selectedButton; none is selected after a clearing.
    virtual void indicatorToobarSelectedButtonDidChanged(IndicatorToolbar&) { }
};

// A Toobar that keeps one selected button and slides an indicator view (set by the caller, kept
// behind the buttons) under it in 0.25 s. Selecting by code tells the delegate exactly like a tap;
// a selection by code always animates the indicator, and only a tap while nothing is selected or a
// clearing moves it at once. The delegate and the selected button are held weakly. Main thread.
class IndicatorToolbar : public Toobar {
public:
    static constexpr uint64_t NotFound = std::numeric_limits<int64_t>::max();

    explicit IndicatorToolbar(const kit::Rect& frame = {});

    const std::shared_ptr<kit::View>& indicator() const { return m_indicator; }
    // Replaces the indicator and sends it to the back.
    void setIndicator(std::shared_ptr<kit::View>);
    void setButtons(std::vector<std::shared_ptr<kit::Button>>) override;

    std::shared_ptr<IndicatorToolbarDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<IndicatorToolbarDelegate> delegate) { m_delegate = std::move(delegate); }

    std::shared_ptr<kit::Button> selectedButton() const { return m_selectedButton.lock(); }
    // The position of the selected button, or NotFound.
    uint64_t selectedIndex() const;
    // Selects as if the button had been tapped. None, or a button that is not one of the bar's,
    // clears the selection: every button deselected, the indicator at once to the zero rectangle,
    // and the delegate told (it finds no selected button).
    void setSelectedButton(const std::shared_ptr<kit::Button>&);
    // An index outside the buttons changes nothing.
    void setSelectedIndex(uint64_t);

    void buttonAction(kit::Button*);
    // Moves the indicator to the selected button, in 0.25 s when animated.
    virtual void indicatorMovingAnimated(bool animated);
    // The selected button's title width, plus 5 and its image's width for an HLayoutButton; 0
    // without a selection.
    virtual double getIndicatorWidth() const;

    void layoutSubviews() override;

protected:
    // Centred on the selected button, as high as it, `width` wide; zero without a selection.
    kit::Rect indicatorFrame(double width) const;

private:
    void select(const std::shared_ptr<kit::Button>&, bool hadSelection);

    std::weak_ptr<IndicatorToolbarDelegate> m_delegate;
    std::weak_ptr<kit::Button> m_selectedButton;
    std::shared_ptr<kit::View> m_indicator;
};
