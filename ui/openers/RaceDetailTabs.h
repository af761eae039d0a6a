#pragma once

#include <memory>

namespace kit {
class ScrollView;
class ViewController;
}
class ResRaceDetailData;

// The match detail screen as its tabs see it: the receiver of their lists' scroll callbacks, which
// it turns into the collapsing and opening of its head, for the tab on screen only. The screen owns
// its tabs, which go with it (their loads hold them weakly); a tab keeps the screen weakly all the
// same, as every back-reference is kept, calls it only while it lives, and calls nothing else on it
// (a RaceDetailTabHostRef keeps it so).
class RaceDetailTabHost {
public:
    virtual ~RaceDetailTabHost() = default;
    virtual void scrollViewWillBeginDragging(kit::ScrollView&) = 0;
    virtual void scrollViewDidScroll(kit::ScrollView&) = 0;
    virtual void scrollViewDidEndDragging(kit::ScrollView&, bool decelerate) = 0;
};

// The contract of every tab of the match detail screen (a screen of its own, shown under the tab
// bar). The detail makes a tab once, on the first selection, and owns it. On every selection of
// the tab (also the re-selection after each successful reload) it hands the tab the current
// record, then itself; a tab accepts a new record at any time and redraws from it. The tab's view
// is the only subview of the detail's tab area and takes that area's bounds, whatever height it
// is given. The tab is the delegate of its scrolling list and forwards the three scroll callbacks
// of the host, each with its own scroll view (it may do work of its own before or after).
class RaceDetailTab {
public:
    virtual ~RaceDetailTab() = default;
    virtual void setRaceDetailData(std::shared_ptr<ResRaceDetailData>) = 0;
    virtual void setRaceDetailViewController(std::weak_ptr<RaceDetailTabHost>) = 0;
};

// Makes the tabs of the match detail that other areas draw (a match's tips, its comments). The
// area installs it through ScreenOpener<RaceDetailTabMaker>; while none is installed, or it makes
// none, the detail shows an empty tab of its own in that place. Main thread.
class RaceDetailTabMaker {
public:
    enum class Tab {
        Recommend,
        Comments,
    };
    virtual ~RaceDetailTabMaker() = default;
    // A new tab controller that is also a RaceDetailTab, or none.
    virtual std::shared_ptr<kit::ViewController> makeRaceDetailTab(Tab) = 0;
};
