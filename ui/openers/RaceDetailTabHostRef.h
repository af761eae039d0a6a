#pragma once

#include "ui/openers/RaceDetailTabs.h"

#include <memory>
#include <utility>

// A tab's reference to its match detail screen: held weakly, as every back-reference is (the screen
// owns the tab). Each call goes on to the screen only while it lives and does nothing once it is
// gone. Main thread.
class RaceDetailTabHostRef {
public:
    void set(std::weak_ptr<RaceDetailTabHost> host) { m_host = std::move(host); }

    void scrollViewWillBeginDragging(kit::ScrollView& scrollView) const
    {
        if (auto host = m_host.lock())
            host->scrollViewWillBeginDragging(scrollView);
    }
    void scrollViewDidScroll(kit::ScrollView& scrollView) const
    {
        if (auto host = m_host.lock())
            host->scrollViewDidScroll(scrollView);
    }
    void scrollViewDidEndDragging(kit::ScrollView& scrollView, bool decelerate) const
    {
        if (auto host = m_host.lock())
            host->scrollViewDidEndDragging(scrollView, decelerate);
    }

private:
    std::weak_ptr<RaceDetailTabHost> m_host;
};
