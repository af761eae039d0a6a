/*
 * Shows a match's events as a plain table. setEvents stores the list and reloads; the table then
 * asks for the row count, which also decides whether the empty view shows, and for cells built
 * straight from the stored events. Scroll callbacks go on to the detail screen through a host
 * reference, so the tab itself keeps no scroll state.
 */
#include "detail/RaceEventsViewController.h"

#include "detail/RaceDetailTabEmptyView.h"
#include "detail/RaceEventTableViewCell.h"
#include "kit/base/Localization.h"
#include "kit/ui/Image.h"
#include "kit/ui/TableView.h"
#include "ui/ColorAdditional.h"
#include "ui/DisplayText.h"
#include "ui/FontAdditional.h"

namespace {

constexpr const char* RaceEventsCellIdentifier = "RaceEventsTableViewCellReuseIdentifier";
constexpr const char* RaceEventsEmptyImage = "race_events_empty";
constexpr const char* OddRowColor = "F1F3F4";
constexpr double TextFontSize = 12;

}

RaceEventsViewController::RaceEventsViewController()
    : BaseTableViewController(kit::TableViewStyle::Plain)
{
}

const char* RaceEventsViewController::imageNameForEventType(const std::optional<std::string>& type)
{
    static const std::pair<const char*, const char*> images[] = {
        { "yellow_card", "race_event_yellow" },
        { "red_card", "race_event_red" },
        { "corner", "race_event_corner" },
        { "goal", "race_detail_bar_football" },
        { "host_goal", "race_detail_bar_host_football" },
        { "guest_goal", "race_detail_bar_guest_football" },
        { "missed_penalty", "race_detail_bar_missball" },
        { "substitution", "race_detail_exchange" },
        { "end", "race_event_end" },
        { "half", "race_event_half" },
    };
    // The whole type must match, so "goal" doesn't catch "host_goal" and the order of the entries
    // doesn't matter. A missing type skips the search and gets the default icon.
    if (type) {
        for (const auto& [kind, image] : images) {
            if (*type == kind)
                return image;
        }
    }
    return "race_event_default";
}

void RaceEventsViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setAnalyticsPageName(kit::localizedString("race_detail_events"));
    auto& table = tableView();
    table.setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    table.registerClass(kit::TableView::CellFactory([](const std::string& id) { return std::make_shared<RaceEventTableViewCell>(kit::TableViewCellStyle::Subtitle, id); }), RaceEventsCellIdentifier);
    m_emptyView = std::make_shared<RaceDetailTabEmptyView>(RaceEventsEmptyImage, "race_no_events");
    m_emptyView->setHidden(true);
    table.addSubview(m_emptyView);
}

void RaceEventsViewController::viewDidLayoutSubviews()
{
    BaseTableViewController::viewDidLayoutSubviews();
    // The empty view is made in viewDidLoad, so a layout that runs earlier has nothing to size.
    if (m_emptyView)
        m_emptyView->setFrame(tableView().bounds());
}

void RaceEventsViewController::setEvents(ModelList<ResEvent> events)
{
    m_events = std::move(events);
    // Before the view is loaded the events are only stored; the table's first questions read them
    // from m_events.
    if (isViewLoaded())
        tableView().reloadData();
}

long RaceEventsViewController::numberOfRowsInSection(kit::TableView&, long)
{
    // A missing list counts as zero, just like an empty one. Null entries inside a list do count,
    // so a list of one null event gives one row and hides the empty view.
    long count = m_events ? static_cast<long>(m_events->size()) : 0;
    if (m_emptyView)
        m_emptyView->setHidden(count > 0);
    return count;
}

double RaceEventsViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return RowHeight;
}

std::shared_ptr<kit::TableViewCell> RaceEventsViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier(RaceEventsCellIdentifier);
    // m_events is dereferenced unchecked: this relies on numberOfRowsInSection having given no
    // rows for a missing list, and on a reload after each change of the events.
    const auto& event = (*m_events)[static_cast<size_t>(indexPath.row)];
    auto* text = cell->textLabel();
    // A null event still fills its row, with no text and the default icon. Both are set on every
    // call because a reused cell holds those of its former row.
    text->setText(event ? std::optional(DisplayText::name(event->content())) : std::nullopt);
    text->setTextColor(ColorAdditional::textBlackColor());
    text->setFont(FontAdditional::defaultFontWithSize(TextFontSize));
    cell->imageView()->setImage(kit::Image::imageNamed(imageNameForEventType(event ? event->type() : std::nullopt)));
    cell->setBackgroundColor(indexPath.row % 2 == 1 ? kit::Color::colorWithHexRGB(OddRowColor) : kit::Color::whiteColor());
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    // The text's position depends on the icon's width and the text's own size, so a reused cell
    // must be laid out again for its new content.
    cell->setNeedsLayout();
    return cell;
}

// The host is set from a weak pointer: the detail screen keeps its tabs, and a strong pointer back
// would keep both alive for good.
void RaceEventsViewController::scrollViewWillBeginDragging(kit::ScrollView& scrollView)
{
    m_raceDetailViewController.scrollViewWillBeginDragging(scrollView);
}

void RaceEventsViewController::scrollViewDidScroll(kit::ScrollView& scrollView)
{
    m_raceDetailViewController.scrollViewDidScroll(scrollView);
}

void RaceEventsViewController::scrollViewDidEndDragging(kit::ScrollView& scrollView, bool decelerate)
{
    m_raceDetailViewController.scrollViewDidEndDragging(scrollView, decelerate);
}
