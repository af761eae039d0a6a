#pragma once

#include "kit/ui/View.h"
#include "races/RaceFilterGroup.h"

#include <memory>
#include <string>
#include <vector>

namespace kit {
class Button;
}

// Told of every tap on a grid button; optional.
class MultiButtonSelectViewDelegate {
public:
    virtual ~MultiButtonSelectViewDelegate() = default;
    virtual void multiButtonSelectViewSelectButtonClicked(kit::Button&) { }
};

// A two-column grid of toggle buttons, one per group of matches of `dataSource`. A selected button
// stands for a value shown, an unselected one for a value hidden. The grid only makes and places the buttons: a tap goes to the
// delegate and changes no state; the subclass gives a new button its title and starting state from
// the entry and `selectedArray` (the hidden values). The layout follows the device's screen, not
// the grid's frame. Main thread.
class MultiButtonSelectView : public kit::View {
public:
    static constexpr double ButtonHeight = 37;
    // Below the last row.
    static constexpr double BottomGap = 10;

    using Entry = RaceFilterGroup;

    const std::vector<Entry>& dataSource() const { return m_dataSource; }
    // Throws the old buttons away and makes one per entry (tag = index); lays nothing out. Set
    // selectedArray first: the new buttons read it.
    void setDataSource(std::vector<Entry>);
    const std::vector<std::string>& selectedArray() const { return m_selectedArray; }
    void setSelectedArray(std::vector<std::string> selectedArray) { m_selectedArray = std::move(selectedArray); }
    std::shared_ptr<MultiButtonSelectViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<MultiButtonSelectViewDelegate> delegate) { m_delegate = std::move(delegate); }
    const std::vector<std::shared_ptr<kit::Button>>& buttonsArray() const { return m_buttonsArray; }

    void layoutSubviews() override;
    void doLayout();
    // Lays out, then the bottom edge of the last button plus BottomGap (BottomGap without buttons).
    double getViewHeight();
    void buttonClicked(kit::Button*);
    // Every button's selected state; the delegate is not told.
    void selectAll(bool selected);

protected:
    // Gives the button its title and starting selected state; the base does nothing.
    virtual void setTextForButton(kit::Button&, const Entry&) { }

private:
    std::vector<Entry> m_dataSource;
    std::vector<std::string> m_selectedArray;
    std::weak_ptr<MultiButtonSelectViewDelegate> m_delegate;
    std::vector<std::shared_ptr<kit::Button>> m_buttonsArray;
};
