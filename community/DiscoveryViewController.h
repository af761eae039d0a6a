#pragma once

#include "ui/BaseHudViewController.h"

#include <memory>

namespace kit {
class Label;
}

// The discovery tab. For now a stand-in: it shows which feed it would show, and answers the root
// screen's request for the hot posts (openHotNews) by switching to them. Made once by the root
// screen and kept.
class DiscoveryViewController : public BaseHudViewController {
public:
    DiscoveryViewController() = default;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // Selects the posts tab and its hot feed.
    void openHotNews();
    // How many times the hot feed was asked for.
    int hotNewsRequests() const { return m_hotNewsRequests; }

private:
    void showFeed();

    int m_hotNewsRequests = 0;
    std::shared_ptr<kit::Label> m_feedLabel;
};
