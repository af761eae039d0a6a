#pragma once

#include "kit/ui/TableView.h"
#include "ui/PresentTableChooseView.h"

#include <cstdint>

// The data centre's search-type chooser: two rows, "league" (type 1) and "team" (type 2), the
// chosen one green with a check mark, in a panel just under the search bar with no head bar and a
// clear glass. A row tap stores the type, tells the delegate and closes. Main thread.
class FilterByChooseView : public PresentTableChooseView, public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    static constexpr const char* CellIdentifier = "FilterByChooseCellIdentifier";
    static constexpr double PanelTop = 44;
    static constexpr double RowsHeight = 88;

    FilterByChooseView();

    int64_t searchByType() const { return m_searchByType; }
    void setSearchByType(int64_t type) { m_searchByType = type; }

    // From the owner, once the chooser is shared: the table's data source and delegate.
    void wireTable();

    long numberOfRowsInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

    double headViewHeight() const override;
    kit::Size chooseViewSize() const override;
    kit::Rect contentFrame() const override;
    void layoutSubviews() override;

private:
    int64_t m_searchByType = 1;
};
