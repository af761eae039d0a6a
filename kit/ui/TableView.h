#pragma once

#include "kit/ui/IndexPath.h"
#include "kit/ui/ReuseQueue.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TableViewCell.h"
#include "kit/ui/TableViewHeaderFooterView.h"
#include "kit/ui/VisibleCells.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace kit {

class TableView;

enum class TableViewStyle {
    Plain = 0,
    Grouped = 1,
};

enum class TableViewScrollPosition {
    None, // the least scrolling that shows the row
    Top,
    Middle,
    Bottom,
};

enum class TableViewRowAnimation {
    None,
    Fade,
    Automatic,
};

enum class TableViewCellSeparatorStyle {
    None,
    SingleLine,
};

// Where a table's rows come from. Asked on the main thread while the table reloads and lays out.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual long numberOfRowsInSection(TableView&, long section) = 0;
    // Asked only for rows that come into view; usually a dequeued row filled in.
    virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath&) = 0;
    virtual long numberOfSectionsInTableView(TableView&) { return 1; }
};

// What a table asks and tells beyond its rows; every operation is optional. Also the table's
// scroll delegate.
class TableViewDelegate : public virtual ScrollViewDelegate {
public:
    // The defaults are the table's rowHeight, sectionHeaderHeight and sectionFooterHeight.
    virtual double heightForRowAtIndexPath(TableView&, const IndexPath&);
    virtual double heightForHeaderInSection(TableView&, long section);
    virtual double heightForFooterInSection(TableView&, long section);
    // Asked when the section comes into view; none shows nothing in the header's room.
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView&, long /*section*/) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooterInSection(TableView&, long /*section*/) { return nullptr; }
    // A tap selected the row (after the row selected before was deselected).
    virtual void didSelectRowAtIndexPath(TableView&, const IndexPath&) { }
    virtual void didDeselectRowAtIndexPath(TableView&, const IndexPath&) { }
};

// A vertical list of rows in sections, each section with an optional header and footer, between
// an optional table header view and table footer view. The table learns the number of sections
// and rows and every height when it (re)loads, and sets its content size from them; it asks for
// cells, header and footer views only for what comes into view, at its next layout (visibleCells
// and the other queries of what is on screen lay it out first). Rows that leave the view go back
// to the reuse queue of their identifier.
//
// In the plain style a section's header stays at the top of the view while its section passes
// under it (pushed up by the end of the section); in the grouped style headers scroll with their
// rows. A tap on a row highlights it, selects it (the row selected before is deselected) and tells
// the delegate; the screen usually deselects it again. Row updates (reload, delete) expect the
// data source to hold the new state already; a delete that does not match the counts reloads the
// whole table instead. Main thread.
class TableView : public ScrollView {
public:
    static constexpr double DefaultRowHeight = 44;
    // Deleting or reloading rows with an animation fades them over this time.
    static constexpr double RowAnimationDuration = 0.3;

    using CellFactory = std::function<std::shared_ptr<TableViewCell>(const std::string& reuseIdentifier)>;
    using HeaderFooterFactory = std::function<std::shared_ptr<TableViewHeaderFooterView>(const std::string& reuseIdentifier)>;

    explicit TableView(TableViewStyle = TableViewStyle::Plain);
    TableView(const Rect& frame, TableViewStyle);
    ~TableView() override;

    TableViewStyle style() const { return m_style; }
    std::shared_ptr<TableViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(std::weak_ptr<TableViewDataSource>);
    // The scroll delegate, when it is a table delegate.
    std::shared_ptr<TableViewDelegate> tableDelegate() const;

    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double h);
    double sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(double h);
    double sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(double h);

    // Above the first section and below the last one, as wide as the table, in their own height.
    const std::shared_ptr<View>& tableHeaderView() const { return m_tableHeaderView; }
    void setTableHeaderView(std::shared_ptr<View>);
    const std::shared_ptr<View>& tableFooterView() const { return m_tableFooterView; }
    void setTableFooterView(std::shared_ptr<View>);
    // Behind everything, filling the visible area.
    const std::shared_ptr<View>& backgroundView() const { return m_backgroundView; }
    void setBackgroundView(std::shared_ptr<View>);

    TableViewCellSeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(TableViewCellSeparatorStyle);
    const Color& separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const Color&);
    // Given to every row as it comes into view.
    const EdgeInsets& separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(const EdgeInsets&);
    const EdgeInsets& layoutMargins() const { return m_layoutMargins; }
    void setLayoutMargins(const EdgeInsets& m) { m_layoutMargins = m; }
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool a) { m_allowsSelection = a; }

    // Reuse. A registered factory makes a row (or header-footer view) when the queue of its
    // identifier is empty; registerClass<T> registers T's (style, identifier) or (identifier)
    // constructor.
    void registerClass(CellFactory, const std::string& identifier);
    void registerClass(HeaderFooterFactory, const std::string& identifier);
    template<typename T>
    void registerClass(const std::string& identifier)
    {
        if constexpr (std::is_base_of_v<TableViewCell, T>) {
            registerClass(CellFactory([](const std::string& id) { return std::make_shared<T>(TableViewCellStyle::Default, id); }), identifier);
        } else {
            static_assert(std::is_base_of_v<TableViewHeaderFooterView, T>, "a table reuses rows and header-footer views");
            registerClass(HeaderFooterFactory([](const std::string& id) { return std::make_shared<T>(id); }), identifier);
        }
    }
    // A waiting row of the identifier (prepared for reuse), a new one of its registered class, or
    // none.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier, const IndexPath&);
    template<typename T>
    std::shared_ptr<T> dequeueReusableCellWithIdentifier(const std::string& identifier, const IndexPath& indexPath)
    {
        return std::dynamic_pointer_cast<T>(dequeueReusableCellWithIdentifier(identifier, indexPath));
    }
    std::shared_ptr<TableViewHeaderFooterView> dequeueReusableHeaderFooterViewWithIdentifier(const std::string& identifier);

    // Forgets the rows on screen (they go to their queues) and the selection, and reads the
    // numbers and heights again.
    void reloadData();
    // The rows must still be there; their heights are read again and those on screen are asked for
    // again (fading in unless the animation is None).
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>&, TableViewRowAnimation);
    // The data source no longer has these rows. Rows on screen fade out (unless the animation is
    // None) and then go to their queues; the rows after them move up.
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>&, TableViewRowAnimation);

    long numberOfSections();
    long numberOfRowsInSection(long section);
    // In content coordinates; the zero rectangle for a place the table does not have.
    Rect rectForSection(long section);
    Rect rectForHeaderInSection(long section);
    Rect rectForFooterInSection(long section);
    Rect rectForRowAtIndexPath(const IndexPath&);
    std::optional<IndexPath> indexPathForRowAtPoint(Point);
    std::optional<IndexPath> indexPathForCell(const TableViewCell*);
    // The row shown for the index path; none when it is not on screen.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath&);
    std::vector<std::shared_ptr<TableViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    std::shared_ptr<View> headerViewForSection(long section);
    std::shared_ptr<View> footerViewForSection(long section);
    // Scrolls so the row shows at the given place (below its section's header in the plain style),
    // within the content's limits. Nothing for a row the table does not have.
    void scrollToRowAtIndexPath(const IndexPath&, TableViewScrollPosition, bool animated);

    // Selection by code tells the delegate nothing.
    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }
    void selectRowAtIndexPath(std::optional<IndexPath>, bool animated, TableViewScrollPosition);
    void deselectRowAtIndexPath(const IndexPath&, bool animated);

    void layoutSubviews() override;
    void touchesBegan(const TouchSet&, const Event*) override;
    void touchesMoved(const TouchSet&, const Event*) override;
    void touchesEnded(const TouchSet&, const Event*) override;
    void touchesCancelled(const TouchSet&, const Event*) override;
    std::vector<std::string> dumpAttributes() const override;

private:
    struct Section {
        double top = 0;
        double headerHeight = 0;
        double footerHeight = 0;
        std::vector<double> rowTops; // one more than the rows: the last is where the footer starts
        long rows() const { return static_cast<long>(rowTops.size()) - 1; }
        double bottom() const { return rowTops.back() + footerHeight; }
    };

    // The numbers and heights are read again before they are next needed.
    void invalidateData();
    void replaceOwnView(std::shared_ptr<View>& slot, std::shared_ptr<View>, size_t index);
    void reconfigureVisibleCells();
    // Reads the numbers and heights when they are not known yet.
    void ensureData();
    void readData();
    bool isValid(const IndexPath&) const;
    void recycleSupplementary(const std::shared_ptr<View>&);
    void dropVisibleViews();
    void layoutRows(const Rect& visible);
    void layoutSupplementaryViews(const Rect& visible);
    void configure(TableViewCell&, const IndexPath&);

    TableViewStyle m_style;
    std::weak_ptr<TableViewDataSource> m_dataSource;
    double m_rowHeight = DefaultRowHeight;
    double m_sectionHeaderHeight;
    double m_sectionFooterHeight;
    std::shared_ptr<View> m_tableHeaderView;
    std::shared_ptr<View> m_tableFooterView;
    std::shared_ptr<View> m_backgroundView;
    TableViewCellSeparatorStyle m_separatorStyle = TableViewCellSeparatorStyle::SingleLine;
    Color m_separatorColor = Color::colorWithRed(200 / 255.0, 199 / 255.0, 204 / 255.0);
    EdgeInsets m_separatorInset { 0, TableViewCell::Margin, 0, 0 };
    EdgeInsets m_layoutMargins { 8, TableViewCell::Margin, 8, TableViewCell::Margin };
    bool m_allowsSelection = true;

    ReuseQueue<TableViewCell> m_cellQueue;
    ReuseQueue<TableViewHeaderFooterView> m_headerFooterQueue;

    bool m_needsData = true;
    std::vector<Section> m_sections;
    double m_sectionsTop = 0; // below the table header view
    VisibleCells<TableViewCell> m_visible;
    // The cells shown before a reload, waiting in the queue but still in the table, hidden, until the
    // next layout shows them again or takes them out.
    std::vector<std::shared_ptr<TableViewCell>> m_parkedCells;
    std::map<long, std::shared_ptr<View>> m_visibleHeaders;
    std::map<long, std::shared_ptr<View>> m_visibleFooters;
    std::set<IndexPath> m_fadeIn;
    std::optional<IndexPath> m_selected;
};

}
