#pragma once

#include "kit/ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

class Label;
class PickerView;
class ScrollView;
class Timer;

// How many wheels and rows a picker has.
class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual long numberOfComponentsInPickerView(PickerView&) = 0;
    virtual long numberOfRowsInComponent(PickerView&, long component) = 0;
};

// What a picker asks and tells; every operation is optional.
class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    // The default shares the picker's width equally.
    virtual double widthForComponent(PickerView&, long component);
    virtual double rowHeightForComponent(PickerView&, long /*component*/) { return 32; }
    virtual std::optional<std::string> titleForRow(PickerView&, long /*row*/, long /*component*/) { return std::nullopt; }
    // A wheel came to rest on a row by the user's hand (not by selectRow).
    virtual void didSelectRow(PickerView&, long /*row*/, long /*component*/) { }
};

// Wheels (components) of rows, one row selected on each. The numbers are read when the picker
// (re)loads; a selection beyond the rows is brought back to the last row. Each wheel shows the
// title of its selected row across the middle of the picker, in columns as wide as the delegate
// says, centred as a group, and the rows next to it above and below (VisibleNeighbours each way),
// smaller and greyer the further they are, as a wheel turning away; the selection indicator is a
// pair of hair lines along the selected row.
//
// The user turns a wheel as on a phone: a finger drags it (the rows follow one to one) and a
// flick sends it on, coming to rest as a scroll view does (ScrollView: the resting offset lies
// DecelerationReach seconds of the release velocity further, reached after DecelerationDuration
// of run-loop time; the velocity is the finger's over its last moments, so a finger that rested
// before it lifted leaves the row under the middle); the mouse wheel over a column moves it
// WheelStep points a notch (the window host) and it comes to rest WheelRestDelay after the last
// notch. Wherever it would stop, it settles on the row nearest its middle (within the rows), and
// only then is the delegate told, once, when that row differs from the one selected before. A tap
// on a neighbouring row turns its wheel there at once. Each column is a scroll view of its own over the titles (the one under the
// pointer for the host's wheel and drags). Tests turn a wheel with turnToRow. Main thread.
class PickerView : public View {
public:
    static constexpr Size DefaultSize { 320, 216 };
    static constexpr int VisibleNeighbours = 2;
    // A wheel the mouse wheel moved settles this long after the last notch.
    static constexpr double WheelRestDelay = 0.2;

    PickerView();
    explicit PickerView(const Rect& frame);
    ~PickerView() override;

    std::shared_ptr<PickerViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(std::weak_ptr<PickerViewDataSource>);
    std::shared_ptr<PickerViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<PickerViewDelegate>);
    bool showsSelectionIndicator() const { return m_showsSelectionIndicator; }
    void setShowsSelectionIndicator(bool);

    long numberOfComponents();
    long numberOfRowsInComponent(long component);
    void reloadAllComponents();
    void reloadComponent(long component);

    // -1 for a wheel without rows.
    long selectedRowInComponent(long component);
    // Selects by code: nobody is told.
    void selectRow(long row, long component, bool animated);
    // The user turns a wheel to a row: it is selected (within the rows) and the delegate told.
    void turnToRow(long row, long component);

    void layoutSubviews() override;
    void touchesEnded(const TouchSet&, const Event*) override;
    std::vector<std::string> dumpAttributes() const override;

private:
    class WheelTracking;

    void ensureLoaded();
    void readComponent(size_t component);
    std::vector<double> componentWidths();
    double rowHeightOfComponent(size_t component);
    // Where a wheel stands, in rows: the row across the middle, fractional between two.
    double wheelPosition(size_t component);
    // Whether a wheel stands still on its selected row (no finger, flick or mouse wheel moving it).
    bool wheelIsAtRest(size_t component) const;
    // Puts a wheel on a row without telling anyone.
    void placeWheel(size_t component, long row);
    long componentOfWheel(const ScrollView&) const;
    void wheelDidScroll(ScrollView&);
    void wheelWillEndDragging(ScrollView&, Point& targetContentOffset);
    // The wheel comes to rest on the row nearest its middle; the delegate is told of a new row.
    void settleWheel(size_t component);
    void layoutRowLabels(size_t component, double x, double width);

    std::weak_ptr<PickerViewDataSource> m_dataSource;
    std::weak_ptr<PickerViewDelegate> m_delegate;
    bool m_showsSelectionIndicator = false;
    bool m_loaded = false;
    std::vector<long> m_rows;
    std::vector<long> m_selected;
    // Per component, the row nearest the middle, then the rows above and below it, nearest first.
    std::vector<std::vector<std::shared_ptr<Label>>> m_rowLabels;
    std::vector<std::shared_ptr<ScrollView>> m_wheels;
    // Per component, the rest that follows the mouse wheel's last notch.
    std::vector<std::shared_ptr<Timer>> m_wheelRests;
    // The wheels' delegate, held here alone and given to the wheels weakly.
    std::shared_ptr<WheelTracking> m_tracking;
    // While set, the picker moves a wheel itself.
    bool m_placingWheel = false;
    std::shared_ptr<View> m_indicatorTop;
    std::shared_ptr<View> m_indicatorBottom;
};

}
