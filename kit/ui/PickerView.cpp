/*
 * Shows columns of rows that turn like wheels. Row counts and selections are read from the data
 * source when first needed, and layoutSubviews gives each component a scroll view without content
 * of its own plus a few labels. The scroll view only supplies an offset; layoutRowLabels turns it
 * into a fractional row and places the labels round it. Scroll events come back through
 * WheelTracking, ask for a new layout and finally reach settleWheel, which snaps to a row and
 * tells the delegate. At rest m_selected decides where a wheel stands; while it moves, its offset
 * does.
 */
#include "kit/ui/PickerView.h"

#include "kit/base/RunLoop.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kit {

// Shares the picker's width equally, so three components in 300 points get 100 each. No components
// gives 0 instead of a division by zero.
double PickerViewDelegate::widthForComponent(PickerView& picker, long)
{
    long n = picker.numberOfComponents();
    return n > 0 ? picker.bounds().width() / static_cast<double>(n) : 0;
}

namespace {

constexpr double TitleFontSize = 21;
// The neighbouring rows by their distance from the selected one: 1, 2, ...
constexpr double NeighbourFontSizes[] = { 19, 16 };
constexpr double NeighbourWhites[] = { 0.55, 0.72 };
constexpr double IndicatorWhite = 0.82;
constexpr double DefaultRowHeight = 32;
// Row labels a side: the shown neighbours, and one more for a wheel standing between two rows.
constexpr int LabelsASide = PickerView::VisibleNeighbours + 1;

// The row a label of a wheel shows, from the row nearest the middle: 0, then -1, +1, -2, +2, ...
long labelOffset(size_t index)
{
    // Integer division pairs the indexes: 3 gives 4 / 2 = 2 and, being odd, -2; 4 gives 5 / 2 = 2
    // and stays +2.
    long distance = static_cast<long>(index + 1) / 2;
    return index % 2 == 1 ? -distance : distance;
}

}

// The wheels' scroll delegate: the picker alone holds it and gives it to its wheels weakly, so the
// picker it refers to outlives every call.
class PickerView::WheelTracking final : public ScrollViewDelegate {
public:
    explicit WheelTracking(PickerView& picker)
        : m_picker(picker)
    {
    }
    void scrollViewDidScroll(ScrollView& wheel) override { m_picker.wheelDidScroll(wheel); }
    void scrollViewWillEndDragging(ScrollView& wheel, Point, Point& target) override { m_picker.wheelWillEndDragging(wheel, target); }
    void scrollViewDidEndDragging(ScrollView& wheel, bool decelerate) override
    {
        // When the wheel will decelerate, settling is left to scrollViewDidEndDecelerating, so
        // that it is not snapped in mid-flight.
        if (!decelerate)
            settle(wheel);
    }
    void scrollViewDidEndDecelerating(ScrollView& wheel) override { settle(wheel); }

private:
    void settle(ScrollView& wheel)
    {
        long component = m_picker.componentOfWheel(wheel);
        if (component >= 0)
            m_picker.settleWheel(static_cast<size_t>(component));
    }

    PickerView& m_picker;
};

PickerView::PickerView()
    : PickerView(Rect { {}, DefaultSize })
{
}

PickerView::PickerView(const Rect& frame)
    : View(frame)
    , m_tracking(std::make_shared<WheelTracking>(*this))
    , m_indicatorTop(std::make_shared<View>())
    , m_indicatorBottom(std::make_shared<View>())
{
    // layoutRowLabels indexes both tables with distances up to VisibleNeighbours, so a change of
    // that number needs matching entries here.
    static_assert(std::size(NeighbourFontSizes) == VisibleNeighbours && std::size(NeighbourWhites) == VisibleNeighbours);
    setOpaque(false);
    setClipsToBounds(true);
    for (auto* line : { &m_indicatorTop, &m_indicatorBottom }) {
        (*line)->setBackgroundColor(Color::colorWithWhite(IndicatorWhite));
        (*line)->setUserInteractionEnabled(false);
        (*line)->setHidden(true);
        addSubview(*line);
    }
}

void PickerView::setShowsSelectionIndicator(bool shows)
{
    m_showsSelectionIndicator = shows;
    setNeedsLayout();
}

PickerView::~PickerView()
{
    for (const auto& rest : m_wheelRests)
        if (rest)
            rest->invalidate();
}

// Nothing is read here: the next ensureLoaded asks the new source. Earlier selections are kept and
// fitted to its row counts.
void PickerView::setDataSource(std::weak_ptr<PickerViewDataSource> dataSource)
{
    m_dataSource = std::move(dataSource);
    m_loaded = false;
    setNeedsLayout();
}

// The delegate gives widths, heights, titles and no counts, so a new layout is enough and the
// loaded numbers stay.
void PickerView::setDelegate(std::weak_ptr<PickerViewDelegate> delegate)
{
    m_delegate = std::move(delegate);
    setNeedsLayout();
}

void PickerView::ensureLoaded()
{
    if (!m_loaded)
        reloadAllComponents();
}

void PickerView::readComponent(size_t component)
{
    auto source = dataSource();
    long rows = source ? std::max(0L, source->numberOfRowsInComponent(*this, static_cast<long>(component))) : 0;
    m_rows[component] = rows;
    // -1 marks a component without rows. Otherwise the old selection is kept as near as possible:
    // row 7 of a component now 5 rows long becomes 4, and -1 becomes 0 once there are rows.
    m_selected[component] = rows == 0 ? -1 : std::clamp(m_selected[component], 0L, rows - 1);
}

void PickerView::reloadAllComponents()
{
    // Marked first: a data source that asks the picker while it answers sees the old numbers.
    m_loaded = true;
    auto source = dataSource();
    size_t count = static_cast<size_t>(source ? std::max(0L, source->numberOfComponentsInPickerView(*this)) : 0);
    // Components that stay keep their selection, new ones start at row 0, and those past the new
    // count are dropped. The wheels and labels follow only at the next layout, so until then their
    // number can differ from m_rows.
    m_rows.resize(count, 0);
    m_selected.resize(count, 0);
    for (size_t c = 0; c < count; ++c)
        readComponent(c);
    setNeedsLayout();
}

void PickerView::reloadComponent(long component)
{
    ensureLoaded();
    if (component < 0 || component >= static_cast<long>(m_rows.size()))
        return;
    readComponent(static_cast<size_t>(component));
    setNeedsLayout();
}

long PickerView::numberOfComponents()
{
    ensureLoaded();
    return static_cast<long>(m_rows.size());
}

long PickerView::numberOfRowsInComponent(long component)
{
    ensureLoaded();
    if (component < 0 || component >= static_cast<long>(m_rows.size()))
        return 0;
    return m_rows[static_cast<size_t>(component)];
}

long PickerView::selectedRowInComponent(long component)
{
    ensureLoaded();
    if (component < 0 || component >= static_cast<long>(m_rows.size()))
        return -1;
    return m_selected[static_cast<size_t>(component)];
}

// Selects without telling the delegate; turnToRow is the variant that does. A row out of range is
// moved to the nearest one, and a wheel still waiting to settle is stopped by placeWheel.
void PickerView::selectRow(long row, long component, bool)
{
    ensureLoaded();
    if (component < 0 || component >= static_cast<long>(m_rows.size()))
        return;
    size_t c = static_cast<size_t>(component);
    m_selected[c] = m_rows[c] == 0 ? -1 : std::clamp(row, 0L, m_rows[c] - 1);
    placeWheel(c, m_selected[c]);
    setNeedsLayout();
}

void PickerView::turnToRow(long row, long component)
{
    selectRow(row, component, true);
    // Read back because selectRow may have clamped the row: asked for row 9 of 5, the delegate
    // hears 4. With no rows there is nothing to report.
    long selected = selectedRowInComponent(component);
    if (selected < 0)
        return;
    // Held across the delegate's call, which may let go of the picker.
    auto keep = sharedView();
    if (auto d = delegate())
        d->didSelectRow(*this, selected, component);
}

// Goes by m_rows, so callers load the components first. Negative widths from the delegate count as
// 0, and the division is reached only when there is a component.
std::vector<double> PickerView::componentWidths()
{
    auto d = delegate();
    size_t count = m_rows.size();
    std::vector<double> widths;
    for (size_t c = 0; c < count; ++c)
        widths.push_back(std::max(0.0, d ? d->widthForComponent(*this, static_cast<long>(c)) : bounds().width() / static_cast<double>(count)));
    return widths;
}

// The delegate's height is passed on unchecked; callers that divide by it test for zero and less
// first.
double PickerView::rowHeightOfComponent(size_t component)
{
    auto d = delegate();
    return d ? d->rowHeightForComponent(*this, static_cast<long>(component)) : DefaultRowHeight;
}

// ---- the wheels ----

long PickerView::componentOfWheel(const ScrollView& wheel) const
{
    // Both sizes are checked because a reload changes m_rows at once and m_wheels only at the next
    // layout. A wheel whose component is gone gives -1.
    for (size_t c = 0; c < m_wheels.size() && c < m_rows.size(); ++c)
        if (m_wheels[c].get() == &wheel)
            return static_cast<long>(c);
    return -1;
}

// A pending rest timer counts as movement: the mouse wheel has moved the offset, and the selection
// has not caught up yet. A component without a wheel so far is at rest.
bool PickerView::wheelIsAtRest(size_t component) const
{
    if (component >= m_wheels.size())
        return true;
    const auto& wheel = *m_wheels[component];
    return !wheel.isDragging() && !wheel.isDecelerating() && !(component < m_wheelRests.size() && m_wheelRests[component]);
}

// The row in the middle, as a fraction. With a height of 216 and rows of 32 the inset is 92, so an
// offset of -92 is row 0, -60 is row 1 and -76 is 0.5, halfway between them.
double PickerView::wheelPosition(size_t component)
{
    double rowHeight = rowHeightOfComponent(component);
    if (wheelIsAtRest(component) || rowHeight <= 0)
        return static_cast<double>(m_selected[component]);
    double inset = (bounds().height() - rowHeight) / 2;
    return (m_wheels[component]->contentOffset().y + inset) / rowHeight;
}

// Puts the row in the middle at once. The pending timer goes first, even if there is no wheel, so
// that it cannot settle the wheel later over this choice.
void PickerView::placeWheel(size_t component, long row)
{
    if (component < m_wheelRests.size() && m_wheelRests[component]) {
        m_wheelRests[component]->invalidate();
        m_wheelRests[component].reset();
    }
    if (component >= m_wheels.size())
        return;
    double rowHeight = std::max(0.0, rowHeightOfComponent(component));
    double inset = (bounds().height() - rowHeight) / 2;
    auto& wheel = *m_wheels[component];
    // Setting the offset can call wheelDidScroll; the flag keeps that from being taken for a turn
    // of the mouse wheel and starting a rest timer.
    m_placingWheel = true;
    wheel.setContentOffset({ 0, static_cast<double>(std::max(row, 0L)) * rowHeight - inset });
    m_placingWheel = false;
}

void PickerView::wheelDidScroll(ScrollView& wheel)
{
    // The picker lays its rows out again after placing a wheel itself.
    if (m_placingWheel)
        return;
    setNeedsLayout();
    long component = componentOfWheel(wheel);
    // Drags and decelerations are settled by WheelTracking when they end, so they need no timer.
    if (component < 0 || wheel.isDragging() || wheel.isDecelerating())
        return;
    // Moved neither by a finger nor by the picker: the mouse wheel, which settles once its notches
    // stop.
    auto& rest = m_wheelRests[static_cast<size_t>(component)];
    // Each notch starts the delay anew, so the wheel settles once, after the last of them.
    if (rest)
        rest->invalidate();
    // The timer holds the picker weakly, so a waiting wheel does not keep it alive.
    std::weak_ptr<View> weak = weak_from_this();
    rest = RunLoop::main().afterDelay(WheelRestDelay, [weak, component] {
        auto self = std::static_pointer_cast<PickerView>(weak.lock());
        // The picker may be gone by now, or may have lost this component in a layout.
        if (!self || static_cast<size_t>(component) >= self->m_wheelRests.size())
            return;
        // Cleared before settling: the timer has fired, and a handle left here would make
        // wheelIsAtRest report movement.
        self->m_wheelRests[static_cast<size_t>(component)].reset();
        self->settleWheel(static_cast<size_t>(component));
    });
}

void PickerView::wheelWillEndDragging(ScrollView& wheel, Point& target)
{
    long component = componentOfWheel(wheel);
    if (component < 0)
        return;
    size_t c = static_cast<size_t>(component);
    double rowHeight = rowHeightOfComponent(c);
    if (m_rows[c] == 0 || rowHeight <= 0)
        return;
    // The wheel stops on a row, never between two.
    double inset = (bounds().height() - rowHeight) / 2;
    // Rounds the offset to a row and turns that back into an offset. With an inset of 92 and rows
    // of 32, a target of -20 is row 2.25, so row 2, and becomes 2 x 32 - 92 = -28. The clamp keeps
    // a strong flick within the first and last rows.
    long row = std::clamp(std::lround((target.y + inset) / rowHeight), 0L, m_rows[c] - 1);
    target.y = static_cast<double>(row) * rowHeight - inset;
}

void PickerView::settleWheel(size_t component)
{
    if (component >= m_rows.size() || component >= m_wheels.size())
        return;
    // Caught by a finger again: the end of that drag settles it.
    if (m_wheels[component]->isDragging())
        return;
    long rows = m_rows[component];
    double rowHeight = rowHeightOfComponent(component);
    double inset = (bounds().height() - rowHeight) / 2;
    long row = m_selected[component];
    // Without rows or a usable height there is nothing to round, and the wheel goes back to the
    // selected row.
    if (rows > 0 && rowHeight > 0)
        row = std::clamp(std::lround((m_wheels[component]->contentOffset().y + inset) / rowHeight), 0L, rows - 1);
    placeWheel(component, row);
    setNeedsLayout();
    // The wheel is placed exactly even when it came back to the row it left, but the delegate
    // hears only of a change.
    if (row == m_selected[component])
        return;
    // Stored before the call, so a delegate that asks the picker for its selection gets the new
    // row.
    m_selected[component] = row;
    auto keep = sharedView();
    if (auto d = delegate())
        d->didSelectRow(*this, row, static_cast<long>(component));
}

// ---- layout ----

void PickerView::layoutRowLabels(size_t c, double x, double width)
{
    auto d = delegate();
    double rowHeight = rowHeightOfComponent(c);
    double middle = (bounds().height() - rowHeight) / 2;
    double position = wheelPosition(c);
    // The labels are dealt out from this row outwards. At position 2.5 it is 3, and row 0, still
    // within 2.5 rows of the middle, needs the third label on that side.
    long nearest = std::lround(position);
    for (size_t i = 0; i < m_rowLabels[c].size(); ++i) {
        auto& label = *m_rowLabels[c][i];
        long row = nearest + labelOffset(i);
        double fromMiddle = static_cast<double>(row) - position;
        std::optional<std::string> title;
        // Titles are asked only for rows that exist and lie within reach of the middle. The other
        // labels get no title and are hidden.
        if (d && m_selected[c] >= 0 && row >= 0 && row < m_rows[c] && std::abs(fromMiddle) <= VisibleNeighbours + 0.5)
            title = d->titleForRow(*this, row, static_cast<long>(c));
        // At position 2.25, row 1 is -1.25 rows from the middle; with rows of 32 and a middle of
        // 92 its top is 92 - 40 = 52.
        label.setFrame({ x, middle + fromMiddle * rowHeight, width, rowHeight });
        label.setText(title);
        label.setHidden(!title);
        // Smaller and greyer the further from the middle.
        long distance = std::min<long>(std::lround(std::abs(fromMiddle)), VisibleNeighbours);
        Font font = Font::systemFontOfSize(distance == 0 ? TitleFontSize : NeighbourFontSizes[distance - 1]);
        Color colour = distance == 0 ? Color::blackColor() : Color::colorWithWhite(NeighbourWhites[distance - 1]);
        // Font and colour are set only when they differ, since this runs again for every step of a
        // turning wheel.
        if (label.font() != font)
            label.setFont(font);
        if (label.textColor() != colour)
            label.setTextColor(colour);
    }
}

void PickerView::layoutSubviews()
{
    ensureLoaded();
    size_t count = m_rows.size();
    // m_rowLabels, m_wheels and m_wheelRests grow and shrink together, one entry for each
    // component; the other methods rely on that when they index them.
    while (m_rowLabels.size() > count) {
        for (auto& label : m_rowLabels.back())
            label->removeFromSuperview();
        m_rowLabels.pop_back();
        m_wheels.back()->removeFromSuperview();
        m_wheels.pop_back();
        // Stopped before its handle is dropped, so it does not fire for a component that is gone.
        if (m_wheelRests.back())
            m_wheelRests.back()->invalidate();
        m_wheelRests.pop_back();
    }
    while (m_rowLabels.size() < count) {
        std::vector<std::shared_ptr<Label>> labels;
        for (int i = 0; i < 1 + 2 * LabelsASide; ++i) {
            auto label = std::make_shared<Label>();
            label->setTextAlignment(TextAlignment::Center);
            addSubview(label);
            labels.push_back(std::move(label));
        }
        m_rowLabels.push_back(std::move(labels));
        auto wheel = std::make_shared<ScrollView>();
        wheel->setShowsVerticalScrollIndicator(false);
        wheel->setShowsHorizontalScrollIndicator(false);
        wheel->setDelegate(m_tracking);
        addSubview(wheel);
        m_wheels.push_back(std::move(wheel));
        m_wheelRests.emplace_back();
    }
    std::vector<double> widths = componentWidths();
    double total = 0;
    for (double w : widths)
        total += w;
    Rect b = bounds();
    // The components stand side by side, centred as a group; x then moves on by each one's width.
    double x = (b.width() - total) / 2;
    double indicatorHeight = DefaultRowHeight;
    for (size_t c = 0; c < count; ++c) {
        double rowHeight = rowHeightOfComponent(c);
        // The last component's row height decides the indicator's; without components the default
        // remains.
        indicatorHeight = rowHeight;
        double inset = (b.height() - rowHeight) / 2;
        auto& wheel = *m_wheels[c];
        wheel.setFrame({ x, 0, widths[c], b.height() });
        // The insets let the first and last rows reach the middle. With a height of 216 and five
        // rows of 32, the offset runs from -92 to 160 - 216 + 92 = 36, which is 4 x 32 - 92, row
        // 4.
        wheel.setContentInset({ inset, 0, inset, 0 });
        wheel.setContentSize({ widths[c], static_cast<double>(m_rows[c]) * std::max(0.0, rowHeight) });
        // Done after the frame, inset and content size, which the offset depends on. A moving
        // wheel keeps its own offset, so a layout during a drag does not pull it back.
        if (wheelIsAtRest(c))
            placeWheel(c, m_selected[c]);
        layoutRowLabels(c, x, widths[c]);
        x += widths[c];
    }
    double top = (b.height() - indicatorHeight) / 2;
    // The lines lie just inside the selected row: for a row from 92 to 124, at 92 and 123.5.
    m_indicatorTop->setFrame({ 0, top, b.width(), 0.5 });
    m_indicatorBottom->setFrame({ 0, top + indicatorHeight - 0.5, b.width(), 0.5 });
    m_indicatorTop->setHidden(!m_showsSelectionIndicator || count == 0);
    m_indicatorBottom->setHidden(!m_showsSelectionIndicator || count == 0);
}

void PickerView::touchesEnded(const TouchSet& touches, const Event* event)
{
    if (touches.empty()) {
        View::touchesEnded(touches, event);
        return;
    }
    ensureLoaded();
    Point point = touches.front()->locationInView(this);
    std::vector<double> widths = componentWidths();
    double total = 0;
    for (double w : widths)
        total += w;
    double x = (bounds().width() - total) / 2;
    size_t c = 0;
    // Walks the columns until one ends to the right of the finger; a point on a border belongs to
    // the right-hand column.
    while (c < widths.size() && point.x >= x + widths[c])
        x += widths[c++];
    // Drops touches beside the columns or on one without rows. c is compared with the size first,
    // so the selection is read only for a valid index.
    if (c == widths.size() || point.x < x || m_selected[c] < 0)
        return;
    double rowHeight = rowHeightOfComponent(c);
    if (rowHeight <= 0)
        return;
    // The row under the finger, wherever the wheel stands.
    double position = wheelPosition(c);
    // Counts rows from the top of the middle one. With position 3, a middle starting at 92 and
    // rows of 32, a touch at y = 70 gives 3 - 0.6875 = 2.3125, so row 2.
    long row = static_cast<long>(std::floor(position + (point.y - (bounds().height() - rowHeight) / 2) / rowHeight));
    // Only a row near enough to be shown can be chosen, and a tap on the selected row does
    // nothing, so turnToRow is called only for a change.
    if (row != m_selected[c] && std::abs(static_cast<double>(row) - position) <= VisibleNeighbours + 0.5 && row >= 0 && row < m_rows[c])
        turnToRow(row, static_cast<long>(c));
}

// Lists the numbers as last loaded, such as "rows=3,12" and "selected=0,4", without asking the
// data source. With no components loaded, both entries are left out.
std::vector<std::string> PickerView::dumpAttributes() const
{
    auto out = View::dumpAttributes();
    std::string rows = "rows=";
    std::string selected = "selected=";
    for (size_t c = 0; c < m_rows.size(); ++c) {
        rows += (c ? "," : "") + std::to_string(m_rows[c]);
        selected += (c ? "," : "") + std::to_string(m_selected[c]);
    }
    if (!m_rows.empty()) {
        out.push_back(rows);
        out.push_back(selected);
    }
    return out;
}

}
