#include "kit/ui/PickerView.h"

#include "kit/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace kit {

double PickerViewDelegate::widthForComponent(PickerView& picker, long)
{
    long n = picker.numberOfComponents();
    return n > 0 ? picker.bounds().width() / static_cast<double>(n) : 0;
}

PickerView::PickerView()
    : PickerView(Rect { {}, DefaultSize })
{
}

namespace {

constexpr double TitleFontSize = 21;
// The neighbouring rows by their distance from the selected one: 1, 2, ...
constexpr double NeighbourFontSizes[] = { 19, 16 };
constexpr double NeighbourWhites[] = { 0.55, 0.72 };
constexpr double IndicatorWhite = 0.82;

}

PickerView::PickerView(const Rect& frame)
    : View(frame)
    , m_indicatorTop(std::make_shared<View>())
    , m_indicatorBottom(std::make_shared<View>())
{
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

PickerView::~PickerView() = default;

void PickerView::setDataSource(std::weak_ptr<PickerViewDataSource> dataSource)
{
    m_dataSource = std::move(dataSource);
    m_loaded = false;
    setNeedsLayout();
}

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
    m_selected[component] = rows == 0 ? -1 : std::clamp(m_selected[component], 0L, rows - 1);
}

void PickerView::reloadAllComponents()
{
    // Marked first: a data source that asks the picker while it answers sees the old numbers.
    m_loaded = true;
    auto source = dataSource();
    size_t count = static_cast<size_t>(source ? std::max(0L, source->numberOfComponentsInPickerView(*this)) : 0);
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

void PickerView::selectRow(long row, long component, bool)
{
    ensureLoaded();
    if (component < 0 || component >= static_cast<long>(m_rows.size()))
        return;
    size_t c = static_cast<size_t>(component);
    m_selected[c] = m_rows[c] == 0 ? -1 : std::clamp(row, 0L, m_rows[c] - 1);
    setNeedsLayout();
}

void PickerView::turnToRow(long row, long component)
{
    selectRow(row, component, true);
    long selected = selectedRowInComponent(component);
    if (selected < 0)
        return;
    auto keep = sharedView();
    if (auto d = delegate())
        d->didSelectRow(*this, selected, component);
}

std::vector<double> PickerView::componentWidths()
{
    auto d = delegate();
    size_t count = m_rows.size();
    std::vector<double> widths;
    for (size_t c = 0; c < count; ++c)
        widths.push_back(std::max(0.0, d ? d->widthForComponent(*this, static_cast<long>(c)) : bounds().width() / static_cast<double>(count)));
    return widths;
}

void PickerView::layoutSubviews()
{
    ensureLoaded();
    auto d = delegate();
    size_t count = m_rows.size();
    while (m_titleLabels.size() > count) {
        m_titleLabels.back()->removeFromSuperview();
        m_titleLabels.pop_back();
        for (auto& label : m_neighbourLabels.back())
            label->removeFromSuperview();
        m_neighbourLabels.pop_back();
    }
    auto makeLabel = [this](double fontSize, const Color& color) {
        auto label = std::make_shared<Label>();
        label->setTextAlignment(TextAlignment::Center);
        label->setFont(Font::systemFontOfSize(fontSize));
        label->setTextColor(color);
        addSubview(label);
        return label;
    };
    while (m_titleLabels.size() < count) {
        m_titleLabels.push_back(makeLabel(TitleFontSize, Color::blackColor()));
        std::vector<std::shared_ptr<Label>> neighbours;
        for (int distance = 1; distance <= VisibleNeighbours; ++distance) {
            for (int side = 0; side < 2; ++side)
                neighbours.push_back(makeLabel(NeighbourFontSizes[distance - 1], Color::colorWithWhite(NeighbourWhites[distance - 1])));
        }
        m_neighbourLabels.push_back(std::move(neighbours));
    }
    std::vector<double> widths = componentWidths();
    double total = 0;
    for (double w : widths)
        total += w;
    Rect b = bounds();
    double x = (b.width() - total) / 2;
    double indicatorHeight = 32;
    for (size_t c = 0; c < count; ++c) {
        long component = static_cast<long>(c);
        double rowHeight = d ? d->rowHeightForComponent(*this, component) : 32;
        indicatorHeight = rowHeight;
        double y = (b.height() - rowHeight) / 2;
        auto titleOf = [&](long row) -> std::optional<std::string> {
            if (!d || m_selected[c] < 0 || row < 0 || row >= m_rows[c])
                return std::nullopt;
            return d->titleForRow(*this, row, component);
        };
        m_titleLabels[c]->setFrame({ x, y, widths[c], rowHeight });
        m_titleLabels[c]->setText(titleOf(m_selected[c]));
        // Nearest first: the row above, then the row below, at each distance.
        for (size_t i = 0; i < m_neighbourLabels[c].size(); ++i) {
            long distance = static_cast<long>(i / 2) + 1;
            long offset = i % 2 == 0 ? -distance : distance;
            auto& label = m_neighbourLabels[c][i];
            label->setFrame({ x, y + offset * rowHeight, widths[c], rowHeight });
            auto title = titleOf(m_selected[c] + offset);
            label->setText(title);
            label->setHidden(!title);
        }
        x += widths[c];
    }
    double top = (b.height() - indicatorHeight) / 2;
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
    while (c < widths.size() && point.x >= x + widths[c])
        x += widths[c++];
    if (c == widths.size() || point.x < x || m_selected[c] < 0)
        return;
    auto d = delegate();
    double rowHeight = d ? d->rowHeightForComponent(*this, static_cast<long>(c)) : 32;
    if (rowHeight <= 0)
        return;
    long offset = static_cast<long>(std::floor((point.y - (bounds().height() - rowHeight) / 2) / rowHeight));
    long row = m_selected[c] + offset;
    if (offset != 0 && std::abs(offset) <= VisibleNeighbours && row >= 0 && row < m_rows[c])
        turnToRow(row, static_cast<long>(c));
}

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
