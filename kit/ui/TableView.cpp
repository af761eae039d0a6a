/*
 * Shows rows and section views inside a scroll view, keeping cells only for the rows in sight.
 * readData asks the data source and delegate for counts and heights and turns them into cumulative
 * y positions in m_sections, from which the rect, hit and scroll queries and the layout all work.
 * Changes either mark the data stale, to be read by the next ensureData, or read it at once.
 * layoutSubviews then recycles views that went out of sight and asks for those that came in.
 */
#include "kit/ui/TableView.h"

#include <algorithm>

namespace kit {

// This default and the two below fall back to the table's own metrics, so a delegate that leaves
// them alone gives the same layout as no delegate.
double TableViewDelegate::heightForRowAtIndexPath(TableView& tableView, const IndexPath&)
{
    return tableView.rowHeight();
}

double TableViewDelegate::heightForHeaderInSection(TableView& tableView, long)
{
    return tableView.sectionHeaderHeight();
}

double TableViewDelegate::heightForFooterInSection(TableView& tableView, long)
{
    return tableView.sectionFooterHeight();
}

TableView::TableView(TableViewStyle style)
    : TableView(Rect {}, style)
{
}

// Grouped tables start with headers and footers of 10 points, which leave 20 points between the
// rows of neighbouring sections even when no views are supplied for them.
TableView::TableView(const Rect& frame, TableViewStyle style)
    : ScrollView(frame)
    , m_style(style)
    , m_sectionHeaderHeight(style == TableViewStyle::Grouped ? 10 : 0)
    , m_sectionFooterHeight(style == TableViewStyle::Grouped ? 10 : 0)
{
    setAlwaysBounceVertical(true);
    setBackgroundColor(style == TableViewStyle::Grouped ? Color::colorWithRed(239 / 255.0, 239 / 255.0, 244 / 255.0) : Color::whiteColor());
}

TableView::~TableView() = default;

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource)
{
    m_dataSource = std::move(dataSource);
    invalidateData();
}

// The delegate sits in the base's slot, so its table role has to be found by a cast, which gives
// null when the object has none. The cast must be dynamic: a static one cannot go down from a
// virtual base.
std::shared_ptr<TableViewDelegate> TableView::tableDelegate() const
{
    return std::dynamic_pointer_cast<TableViewDelegate>(delegate());
}

// Only marks the data stale, so several setters in a row cost one reading, at the next layout or
// query.
void TableView::invalidateData()
{
    m_needsData = true;
    setNeedsLayout();
}

void TableView::setRowHeight(double h)
{
    m_rowHeight = h;
    invalidateData();
}

void TableView::setSectionHeaderHeight(double h)
{
    m_sectionHeaderHeight = h;
    invalidateData();
}

void TableView::setSectionFooterHeight(double h)
{
    m_sectionFooterHeight = h;
    invalidateData();
}

// Puts a view of the table's own in its slot, in place of the one there.
void TableView::replaceOwnView(std::shared_ptr<View>& slot, std::shared_ptr<View> view, size_t index)
{
    // The old view may have been given another parent in the meantime; then it is left there.
    if (slot && slot->superview() == this)
        slot->removeFromSuperview();
    slot = std::move(view);
    // The index is capped after the removal: replacing one of 3 subviews with index 3 leaves 2, so
    // the new view goes in at 2.
    if (slot)
        insertSubview(slot, std::min(index, subviews().size()));
}

void TableView::setTableHeaderView(std::shared_ptr<View> view)
{
    replaceOwnView(m_tableHeaderView, std::move(view), subviews().size());
    // The header's height shifts every section, so all positions have to be computed again.
    invalidateData();
}

void TableView::setTableFooterView(std::shared_ptr<View> view)
{
    replaceOwnView(m_tableFooterView, std::move(view), subviews().size());
    invalidateData();
}

void TableView::setBackgroundView(std::shared_ptr<View> view)
{
    replaceOwnView(m_backgroundView, std::move(view), 0);
    // The background has no part in the row positions, so a layout is enough.
    setNeedsLayout();
}

// Reaches only the cells in sight; others get the current separator settings from configure when
// layoutRows brings them in.
void TableView::reconfigureVisibleCells()
{
    for (auto& [path, cell] : m_visible.items)
        configure(*cell, path);
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style)
{
    m_separatorStyle = style;
    reconfigureVisibleCells();
}

void TableView::setSeparatorColor(const Color& color)
{
    m_separatorColor = color;
    reconfigureVisibleCells();
}

void TableView::setSeparatorInset(const EdgeInsets& insets)
{
    m_separatorInset = insets;
    reconfigureVisibleCells();
}

// ---- reuse ----

void TableView::registerClass(CellFactory factory, const std::string& identifier)
{
    m_cellQueue.registerFactory(identifier, std::move(factory));
}

void TableView::registerClass(HeaderFooterFactory factory, const std::string& identifier)
{
    m_headerFooterQueue.registerFactory(identifier, std::move(factory));
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier)
{
    return m_visible.dequeue(m_cellQueue, identifier);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier, const IndexPath&)
{
    return dequeueReusableCellWithIdentifier(identifier);
}

std::shared_ptr<TableViewHeaderFooterView> TableView::dequeueReusableHeaderFooterViewWithIdentifier(const std::string& identifier)
{
    bool reused = false;
    auto view = m_headerFooterQueue.dequeue(identifier, &reused);
    // A view fresh from the factory has no earlier use to clear away.
    if (view && reused)
        view->prepareForReuse();
    return view;
}

// Only a TableViewHeaderFooterView has an identifier to be queued under; other views are just
// removed. Null is a remembered answer of "no view" and is skipped.
void TableView::recycleSupplementary(const std::shared_ptr<View>& view)
{
    if (!view)
        return;
    view->removeFromSuperview();
    if (auto reusable = std::dynamic_pointer_cast<TableViewHeaderFooterView>(view))
        m_headerFooterQueue.enqueue(reusable->reuseIdentifier(), reusable);
}

void TableView::dropVisibleViews()
{
    // Most cells come back for rows in the same places: kept in the table (hidden, so that nothing
    // draws or touches them meanwhile) they spare their whole trees the window's leave and return.
    for (const auto& [path, cell] : m_visible.items) {
        cell->setHidden(true);
        // This list tells layoutRows which hidden cells it must show again or take out of the
        // table.
        m_parkedCells.push_back(cell);
    }
    m_visible.recycleAll(m_cellQueue, false);
    for (auto* map : { &m_visibleHeaders, &m_visibleFooters }) {
        // Moved out first, so the map no longer holds the views while they are removed; the clear
        // is needed because a moved-from map has no guaranteed content.
        auto views = std::move(*map);
        map->clear();
        for (auto& [section, view] : views)
            recycleSupplementary(view);
    }
}

// ---- data ----

void TableView::ensureData()
{
    if (m_needsData)
        readData();
}

// Walks from top to bottom, adding up heights in y. With a table header of 50, a section header of
// 10 and two rows of 44, the section's top is 50, its rowTops are 60, 104 and 148, and its footer
// starts at 148.
void TableView::readData()
{
    // Cleared first: a data source or delegate that asks the table while it answers sees the old
    // numbers instead of starting the reading again.
    m_needsData = false;
    auto source = dataSource();
    auto d = tableDelegate();
    std::vector<Section> sections;
    double y = m_tableHeaderView ? std::max(0.0, m_tableHeaderView->frame().height()) : 0;
    // Kept for a table without sections, whose footer view layoutSubviews puts here.
    m_sectionsTop = y;
    long count = source ? std::max(0L, source->numberOfSectionsInTableView(*this)) : 0;
    sections.reserve(static_cast<size_t>(count));
    for (long s = 0; s < count; ++s) {
        Section section;
        section.top = y;
        // Negative heights count as 0 here and below, so the row tops never decrease; the binary
        // search in indexPathForRowAtPoint relies on that.
        section.headerHeight = std::max(0.0, d ? d->heightForHeaderInSection(*this, s) : m_sectionHeaderHeight);
        y += section.headerHeight;
        long rows = std::max(0L, source->numberOfRowsInSection(*this, s));
        section.rowTops.reserve(static_cast<size_t>(rows) + 1);
        for (long r = 0; r < rows; ++r) {
            section.rowTops.push_back(y);
            y += std::max(0.0, d ? d->heightForRowAtIndexPath(*this, { s, r }) : m_rowHeight);
        }
        // One entry more than there are rows: row r spans rowTops[r] to rowTops[r + 1], and back()
        // is valid even in an empty section.
        section.rowTops.push_back(y);
        section.footerHeight = std::max(0.0, d ? d->heightForFooterInSection(*this, s) : m_sectionFooterHeight);
        y += section.footerHeight;
        sections.push_back(std::move(section));
    }
    m_sections = std::move(sections);
    if (m_tableFooterView)
        y += std::max(0.0, m_tableFooterView->frame().height());
    setContentSize({ bounds().width(), y });
}

// Checks against the sections last read, so callers run ensureData first.
bool TableView::isValid(const IndexPath& path) const
{
    return path.section >= 0 && path.section < static_cast<long>(m_sections.size()) && path.row >= 0 && path.row < m_sections[static_cast<size_t>(path.section)].rows();
}

// Reads at once, so counts and content size are current on return, while the cells follow with the
// next layout. The selection and fade marks go, as their paths may now name other rows.
void TableView::reloadData()
{
    dropVisibleViews();
    m_selected.reset();
    m_fadeIn.clear();
    readData();
    setNeedsLayout();
}

// Recycles the cells of the given rows, so that the next layout asks the data source for them
// again; invalid paths are skipped. All the data is read again too, since a new height moves
// everything below it.
void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation)
{
    ensureData();
    for (const auto& path : paths) {
        if (!isValid(path))
            continue;
        if (auto it = m_visible.items.find(path); it != m_visible.items.end()) {
            auto cell = it->second;
            m_visible.items.erase(it);
            m_visible.recycle(cell, m_cellQueue);
        }
        // The mark is used up by layoutRows when the row gets its new cell.
        if (animation != TableViewRowAnimation::None)
            m_fadeIn.insert(path);
    }
    readData();
    setNeedsLayout();
}

// The data source must have dropped the rows before this call. Its counts are compared with the
// old ones less the deleted rows; on any mismatch, an invalid path or no data source, the whole
// table is reloaded without fading.
void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation)
{
    ensureData();
    auto source = dataSource();
    // Sets, so a path given twice counts as one deleted row.
    std::map<long, std::set<long>> deleted;
    bool consistent = source != nullptr;
    for (const auto& path : paths) {
        if (!isValid(path))
            consistent = false;
        else
            deleted[path.section].insert(path.row);
    }
    if (consistent && source->numberOfSectionsInTableView(*this) != static_cast<long>(m_sections.size()))
        consistent = false;
    for (size_t s = 0; consistent && s < m_sections.size(); ++s) {
        long section = static_cast<long>(s);
        // A section without deletions gets an empty set here, so its count must be unchanged; one
        // of 5 rows that loses rows 1 and 3 must now have 3.
        long expected = m_sections[s].rows() - static_cast<long>(deleted[section].size());
        if (source->numberOfRowsInSection(*this, section) != expected)
            consistent = false;
    }
    if (!consistent) {
        reloadData();
        return;
    }
    // Gives a row's path after the deletion, or nothing if the row itself is deleted. With rows 1
    // and 3 gone, row 4 has two deleted rows before it and becomes row 2.
    auto shifted = [&](const IndexPath& path) -> std::optional<IndexPath> {
        const auto& gone = deleted[path.section];
        if (gone.contains(path.row))
            return std::nullopt;
        long before = static_cast<long>(std::distance(gone.begin(), gone.lower_bound(path.row)));
        return IndexPath { path.section, path.row - before };
    };
    std::map<IndexPath, std::shared_ptr<TableViewCell>> remaining;
    // The fade may end after the table is gone, so its completion holds the table weakly and the
    // cell strongly.
    std::weak_ptr<View> weakSelf = weak_from_this();
    for (auto& [path, cell] : m_visible.items) {
        if (auto moved = shifted(path)) {
            remaining[*moved] = cell;
            continue;
        }
        if (animation == TableViewRowAnimation::None) {
            m_visible.recycle(cell, m_cellQueue);
            continue;
        }
        // The fading row keeps its place until it has gone, then waits in its queue.
        auto fading = cell;
        View::animate(
            RowAnimationDuration, [&] { fading->setAlpha(0); }, [weakSelf, fading](bool) {
            fading->removeFromSuperview();
            // Restored before queueing, or the cell would be invisible in its next use.
            fading->setAlpha(1);
            if (auto self = std::static_pointer_cast<TableView>(weakSelf.lock()))
                self->m_cellQueue.enqueue(fading->reuseIdentifier(), fading); });
    }
    // Fading cells are no longer in the map, so layoutRows neither moves nor recycles them.
    m_visible.items = std::move(remaining);
    if (m_selected)
        m_selected = shifted(*m_selected);
    // These marks hold paths from before the deletion, which may now name other rows.
    m_fadeIn.clear();
    readData();
    setNeedsLayout();
}

long TableView::numberOfSections()
{
    ensureData();
    return static_cast<long>(m_sections.size());
}

long TableView::numberOfRowsInSection(long section)
{
    ensureData();
    if (section < 0 || section >= static_cast<long>(m_sections.size()))
        return 0;
    return m_sections[static_cast<size_t>(section)].rows();
}

Rect TableView::rectForSection(long section)
{
    ensureData();
    if (section < 0 || section >= static_cast<long>(m_sections.size()))
        return {};
    const Section& s = m_sections[static_cast<size_t>(section)];
    return { 0, s.top, bounds().width(), s.bottom() - s.top };
}

// The header's place in the flow of the content; in a plain table the view itself may be pinned
// further down.
Rect TableView::rectForHeaderInSection(long section)
{
    ensureData();
    if (section < 0 || section >= static_cast<long>(m_sections.size()))
        return {};
    const Section& s = m_sections[static_cast<size_t>(section)];
    return { 0, s.top, bounds().width(), s.headerHeight };
}

Rect TableView::rectForFooterInSection(long section)
{
    ensureData();
    if (section < 0 || section >= static_cast<long>(m_sections.size()))
        return {};
    const Section& s = m_sections[static_cast<size_t>(section)];
    return { 0, s.rowTops.back(), bounds().width(), s.footerHeight };
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& path)
{
    ensureData();
    if (!isValid(path))
        return {};
    const auto& tops = m_sections[static_cast<size_t>(path.section)].rowTops;
    size_t r = static_cast<size_t>(path.row);
    return { 0, tops[r], bounds().width(), tops[r + 1] - tops[r] };
}

// Only y counts; points on headers and footers give nothing. With rowTops 60, 104 and 148, y = 104
// makes upper_bound stop at index 2, so the row is 1, while 148 is already outside. Rows of zero
// height are passed over.
std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p)
{
    ensureData();
    for (size_t s = 0; s < m_sections.size(); ++s) {
        const auto& tops = m_sections[s].rowTops;
        if (tops.size() < 2 || p.y < tops.front() || p.y >= tops.back())
            continue;
        auto it = std::upper_bound(tops.begin(), tops.end(), p.y);
        return IndexPath { static_cast<long>(s), static_cast<long>(it - tops.begin()) - 1 };
    }
    return std::nullopt;
}

// Runs no layout, unlike the getters below, which first bring the visible views in line with the
// current offset and data.
std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell)
{
    return m_visible.pathOf(cell);
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& path)
{
    layoutIfNeeded();
    return m_visible.find(path);
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells()
{
    layoutIfNeeded();
    return m_visible.cells();
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows()
{
    layoutIfNeeded();
    return m_visible.paths();
}

// Null both for a section out of sight and for one that was given no view.
std::shared_ptr<View> TableView::headerViewForSection(long section)
{
    layoutIfNeeded();
    auto it = m_visibleHeaders.find(section);
    return it == m_visibleHeaders.end() ? nullptr : it->second;
}

std::shared_ptr<View> TableView::footerViewForSection(long section)
{
    layoutIfNeeded();
    auto it = m_visibleFooters.find(section);
    return it == m_visibleFooters.end() ? nullptr : it->second;
}

// The insets cover part of the bounds, so each position allows for them. With a height of 500,
// insets of 20 and 30 and a grouped row from 600 to 644, Top gives 580, Middle 622 - 225 - 20 =
// 377 and Bottom 174, before the clamp.
void TableView::scrollToRowAtIndexPath(const IndexPath& path, TableViewScrollPosition position, bool animated)
{
    ensureData();
    if (!isValid(path))
        return;
    Rect row = rectForRowAtIndexPath(path);
    const EdgeInsets& inset = contentInset();
    double height = bounds().height();
    double top = row.minY();
    // The pinned section header would cover the row, so room for it is left above.
    if (m_style == TableViewStyle::Plain)
        top -= m_sections[static_cast<size_t>(path.section)].headerHeight;
    double visibleHeight = height - inset.top - inset.bottom;
    double y = contentOffset().y;
    switch (position) {
    case TableViewScrollPosition::Top:
        y = top - inset.top;
        break;
    case TableViewScrollPosition::Middle:
        y = row.midY() - visibleHeight / 2 - inset.top;
        break;
    case TableViewScrollPosition::Bottom:
        y = row.maxY() - height + inset.bottom;
        break;
    // Moves no further than needed: a row already in full view leaves y as it is.
    case TableViewScrollPosition::None:
        if (top < y + inset.top)
            y = top - inset.top;
        else if (row.maxY() > y + height - inset.bottom)
            y = row.maxY() - height + inset.bottom;
        break;
    }
    y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset({ contentOffset().x, y }, animated);
}

// ---- selection ----

void TableView::selectRowAtIndexPath(std::optional<IndexPath> path, bool animated, TableViewScrollPosition position)
{
    // Unlike a tap, this tells the delegate nothing about the selection. A null or invalid path
    // just clears the old one.
    ensureData();
    if (m_selected) {
        if (auto it = m_visible.items.find(*m_selected); it != m_visible.items.end())
            it->second->setSelected(false, animated);
        m_selected.reset();
    }
    if (!path || !isValid(*path))
        return;
    // Recorded even for a row out of sight; layoutRows marks its cell when it appears.
    m_selected = path;
    if (auto it = m_visible.items.find(*path); it != m_visible.items.end())
        it->second->setSelected(true, animated);
    // None means no scrolling here, whereas scrollToRowAtIndexPath would still bring the row into
    // view.
    if (position != TableViewScrollPosition::None)
        scrollToRowAtIndexPath(*path, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& path, bool animated)
{
    if (m_selected == path)
        m_selected.reset();
    if (auto it = m_visible.items.find(path); it != m_visible.items.end())
        it->second->setSelected(false, animated);
}

void TableView::touchesBegan(const TouchSet& touches, const Event*)
{
    if (m_allowsSelection)
        m_visible.touchBegan(touches, this);
}

void TableView::touchesMoved(const TouchSet&, const Event*) { }

void TableView::touchesEnded(const TouchSet& touches, const Event*)
{
    auto lifted = m_visible.touchEnded(touches, this);
    if (!lifted)
        return;
    const auto& [path, cell] = *lifted;
    // Keeps the table alive through the delegate calls, which may drop the last other reference to
    // it.
    auto keep = sharedView();
    auto d = tableDelegate();
    // m_selected is updated before each delegate call, so the delegate finds the new state: empty
    // in did-deselect, the new path in did-select. Tapping the selected row again skips this part
    // and reports did-select once more.
    if (m_selected && *m_selected != path) {
        IndexPath old = *m_selected;
        deselectRowAtIndexPath(old, false);
        if (d)
            d->didDeselectRowAtIndexPath(*this, old);
    }
    m_selected = path;
    cell->setSelected(true);
    if (d)
        d->didSelectRowAtIndexPath(*this, path);
}

void TableView::touchesCancelled(const TouchSet&, const Event*)
{
    m_visible.touchCancelled();
}

// ---- layout ----

void TableView::configure(TableViewCell& cell, const IndexPath& path)
{
    Rect row = rectForRowAtIndexPath(path);
    cell.setFrame(row);
    cell.setSeparator(m_separatorStyle == TableViewCellSeparatorStyle::SingleLine, m_separatorColor, m_separatorInset);
}

void TableView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    ensureData();
    Rect b = bounds();
    // Follows a change of the table's width, which by itself does not cause a new reading.
    if (contentSize().width != b.width())
        setContentSize({ b.width(), contentSize().height });
    if (m_tableHeaderView)
        m_tableHeaderView->setFrame({ 0, 0, b.width(), m_tableHeaderView->frame().height() });
    if (m_tableFooterView) {
        double top = m_sections.empty() ? m_sectionsTop : m_sections.back().bottom();
        m_tableFooterView->setFrame({ 0, top, b.width(), m_tableFooterView->frame().height() });
    }
    if (m_backgroundView) {
        // The origin of the bounds is the content offset, so this frame covers the visible area
        // wherever the table is scrolled.
        m_backgroundView->setFrame(b);
        sendSubviewToBack(m_backgroundView.get());
    }
    // Rows come before section views, which are then brought to the front and lie over them, as
    // pinned headers must.
    layoutRows(b);
    layoutSupplementaryViews(b);
}

// Collects the rows in sight, recycles all other cells, then keeps or requests one cell per row.
// Recycling comes before requesting, so a cell that has just scrolled out can serve a row that
// scrolls in during the same pass.
void TableView::layoutRows(const Rect& visible)
{
    std::vector<IndexPath> wanted;
    for (size_t s = 0; s < m_sections.size(); ++s) {
        const auto& tops = m_sections[s].rowTops;
        if (tops.back() < visible.minY() || tops.front() >= visible.maxY())
            continue;
        for (size_t r = 0; r + 1 < tops.size(); ++r) {
            double top = tops[r];
            double bottom = tops[r + 1];
            // A row of zero height has nothing to overlap with, so its position decides: at y =
            // 100 it shows in a range of 100 to 600, but not in one of 0 to 100.
            bool shows = bottom > top ? (bottom > visible.minY() && top < visible.maxY()) : (top >= visible.minY() && top < visible.maxY());
            if (shows)
                wanted.push_back({ static_cast<long>(s), static_cast<long>(r) });
        }
    }
    m_visible.recycleAllBut(wanted, m_cellQueue);
    auto source = dataSource();
    for (const auto& path : wanted) {
        auto it = m_visible.items.find(path);
        if (it != m_visible.items.end()) {
            configure(*it->second, path);
            continue;
        }
        auto cell = source ? source->cellForRowAtIndexPath(*this, path) : nullptr;
        if (!cell)
            cell = std::make_shared<TableViewCell>();
        // The data source took a parked cell back out of the queue; off the list, it escapes the
        // removal below.
        if (auto parked = std::find(m_parkedCells.begin(), m_parkedCells.end(), cell); parked != m_parkedCells.end()) {
            m_parkedCells.erase(parked);
            cell->setHidden(false);
        }
        configure(*cell, path);
        // Set either way, since a reused cell may come from a row in the other state.
        cell->setSelected(m_selected == path);
        addSubview(cell);
        m_visible.items[path] = cell;
        // erase tells whether the path was marked and removes the mark, so the fade runs once.
        if (m_fadeIn.erase(path)) {
            cell->setAlpha(0);
            View::animate(RowAnimationDuration, [&] { cell->setAlpha(1); });
        }
    }
    // Cells parked by a reload that no row took leave the table, as any recycled cell does.
    for (const auto& cell : std::exchange(m_parkedCells, {})) {
        if (cell->superview() == this)
            cell->removeFromSuperview();
        // Shown again because it may be dequeued later, when it is no longer on the parked list
        // and nothing here would unhide it.
        cell->setHidden(false);
    }
}

void TableView::layoutSupplementaryViews(const Rect& visible)
{
    auto d = tableDelegate();
    double width = visible.width();
    double pinnedTop = visible.minY() + contentInset().top;
    for (size_t i = 0; i < m_sections.size(); ++i) {
        long section = static_cast<long>(i);
        const Section& s = m_sections[i];
        Rect header { 0, s.top, width, s.headerHeight };
        Rect footer { 0, s.rowTops.back(), width, s.footerHeight };
        bool sticky = m_style == TableViewStyle::Plain;
        if (sticky) {
            // A pinned header follows the top edge but stays inside its section. With a top of
            // 100, a bottom of 500 and a height of 20, a pinned top of 50 gives 100, 300 gives 300
            // and 490 gives 480, where the next section pushes it out.
            double y = std::max(s.top, std::min(pinnedTop, s.bottom() - s.headerHeight));
            header.origin.y = y;
        }
        Rect sectionArea { 0, s.top, width, s.bottom() - s.top };
        // A pinned header travels through its section, so any visible part of the section shows
        // it; otherwise only its own place counts.
        bool headerShows = s.headerHeight > 0 && (sticky ? sectionArea : header).intersects(visible);
        bool footerShows = s.footerHeight > 0 && footer.intersects(visible);
        struct Slot {
            std::map<long, std::shared_ptr<View>>* views;
            bool shows;
            Rect frame;
            bool isHeader;
        };
        for (const Slot& slot : { Slot { &m_visibleHeaders, headerShows, header, true }, Slot { &m_visibleFooters, footerShows, footer, false } }) {
            auto it = slot.views->find(section);
            if (!slot.shows) {
                if (it != slot.views->end()) {
                    // The copy keeps the view alive once its entry is erased.
                    auto view = it->second;
                    slot.views->erase(it);
                    recycleSupplementary(view);
                }
                continue;
            }
            if (it == slot.views->end()) {
                // Asked once each time the section comes into view; a null answer is remembered.
                std::shared_ptr<View> view;
                if (d)
                    view = slot.isHeader ? d->viewForHeaderInSection(*this, section) : d->viewForFooterInSection(*this, section);
                it = slot.views->emplace(section, view).first;
                if (view)
                    addSubview(view);
            }
            if (auto& view = it->second) {
                view->setFrame(slot.frame);
                // Repeated at each layout, since cells that layoutRows has just added would
                // otherwise lie on top.
                bringSubviewToFront(view.get());
            }
        }
    }
    // After a reading with fewer sections the loop above does not reach the higher numbers, so
    // their views are taken out here.
    for (auto* map : { &m_visibleHeaders, &m_visibleFooters }) {
        for (auto it = map->begin(); it != map->end();) {
            if (it->first < static_cast<long>(m_sections.size())) {
                ++it;
                continue;
            }
            auto view = it->second;
            it = map->erase(it);
            recycleSupplementary(view);
        }
    }
}

std::vector<std::string> TableView::dumpAttributes() const
{
    auto out = ScrollView::dumpAttributes();
    if (m_selected)
        out.push_back("selectedRow=" + toString(*m_selected));
    return out;
}

}
