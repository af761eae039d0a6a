#pragma once

#include "service/models/ResEvent.h"
#include "ui/BaseTableViewController.h"
#include "ui/DataEmptyView.h"
#include "ui/openers/RaceDetailTabHostRef.h"
#include "ui/openers/RaceDetailTabs.h"

#include <memory>

// The events tab of the match detail: the match's events as the server wrote them, one row each
// with an icon for its kind, odd rows shaded; an empty view when there is none. It is handed the
// events (not the whole record) and the detail screen on every selection, and forwards its list's
// scroll callbacks to the screen. Main thread.
class RaceEventsViewController : public BaseTableViewController {
public:
    static constexpr double RowHeight = 35;

    RaceEventsViewController();

    const ModelList<ResEvent>& events() const { return m_events; }
    // Stores the events and reloads the table.
    void setEvents(ModelList<ResEvent>);
    void setRaceDetailViewController(std::weak_ptr<RaceDetailTabHost> host) { m_raceDetailViewController.set(std::move(host)); }

    // The icon of an event type in the list ("race_event_default" for any other type or none).
    static const char* imageNameForEventType(const std::optional<std::string>& type);

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    long numberOfRowsInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

    void scrollViewWillBeginDragging(kit::ScrollView&) override;
    void scrollViewDidScroll(kit::ScrollView&) override;
    void scrollViewDidEndDragging(kit::ScrollView&, bool decelerate) override;

private:
    ModelList<ResEvent> m_events;
    RaceDetailTabHostRef m_raceDetailViewController;
    std::shared_ptr<DataEmptyView> m_emptyView;
};
