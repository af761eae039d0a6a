#pragma once

#include "kit/ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

class Label;
class PickerView;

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
// pair of hair lines along the selected row. A tap on a neighbouring row turns its wheel there
// (the user's turn). Tests turn a wheel with turnToRow. Main thread.
class PickerView : public View {
public:
    static constexpr Size DefaultSize { 320, 216 };
    static constexpr int VisibleNeighbours = 2;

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
    void ensureLoaded();
    void readComponent(size_t component);
    std::vector<double> componentWidths();

    std::weak_ptr<PickerViewDataSource> m_dataSource;
    std::weak_ptr<PickerViewDelegate> m_delegate;
    bool m_showsSelectionIndicator = false;
    bool m_loaded = false;
    std::vector<long> m_rows;
    std::vector<long> m_selected;
    std::vector<std::shared_ptr<Label>> m_titleLabels;
    // Per component, the rows above and below the selected one, nearest first.
    std::vector<std::vector<std::shared_ptr<Label>>> m_neighbourLabels;
    std::shared_ptr<View> m_indicatorTop;
    std::shared_ptr<View> m_indicatorBottom;
};

}
