#include "kit/ui/PickerView.h"

#include "kit/ui/Label.h"

#include <algorithm>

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

PickerView::PickerView(const Rect& frame)
    : View(frame)
{
    setOpaque(false);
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

void PickerView::layoutSubviews()
{
    ensureLoaded();
    auto d = delegate();
    size_t count = m_rows.size();
    while (m_titleLabels.size() > count) {
        m_titleLabels.back()->removeFromSuperview();
        m_titleLabels.pop_back();
    }
    while (m_titleLabels.size() < count) {
        auto label = std::make_shared<Label>();
        label->setTextAlignment(TextAlignment::Center);
        label->setFont(Font::systemFontOfSize(21));
        addSubview(label);
        m_titleLabels.push_back(label);
    }
    std::vector<double> widths;
    double total = 0;
    for (size_t c = 0; c < count; ++c) {
        double w = std::max(0.0, d ? d->widthForComponent(*this, static_cast<long>(c)) : bounds().width() / static_cast<double>(count));
        widths.push_back(w);
        total += w;
    }
    Rect b = bounds();
    double x = (b.width() - total) / 2;
    for (size_t c = 0; c < count; ++c) {
        long component = static_cast<long>(c);
        double rowHeight = d ? d->rowHeightForComponent(*this, component) : 32;
        auto& label = m_titleLabels[c];
        label->setFrame({ x, (b.height() - rowHeight) / 2, widths[c], rowHeight });
        std::optional<std::string> title;
        if (d && m_selected[c] >= 0)
            title = d->titleForRow(*this, m_selected[c], component);
        label->setText(title);
        x += widths[c];
    }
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
