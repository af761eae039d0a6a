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
// title of its selected row, across the middle of the picker, in columns as wide as the delegate
// says, centred as a group. Tests turn a wheel with turnToRow. Main thread.
class PickerView : public View {
public:
    static constexpr Size DefaultSize { 320, 216 };

    PickerView();
    explicit PickerView(const Rect& frame);
    ~PickerView() override;

    std::shared_ptr<PickerViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(std::weak_ptr<PickerViewDataSource>);
    std::shared_ptr<PickerViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<PickerViewDelegate>);
    bool showsSelectionIndicator() const { return m_showsSelectionIndicator; }
    void setShowsSelectionIndicator(bool s) { m_showsSelectionIndicator = s; }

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
    std::vector<std::string> dumpAttributes() const override;

private:
    void ensureLoaded();
    void readComponent(size_t component);

    std::weak_ptr<PickerViewDataSource> m_dataSource;
    std::weak_ptr<PickerViewDelegate> m_delegate;
    bool m_showsSelectionIndicator = false;
    bool m_loaded = false;
    std::vector<long> m_rows;
    std::vector<long> m_selected;
    std::vector<std::shared_ptr<Label>> m_titleLabels;
};

}
