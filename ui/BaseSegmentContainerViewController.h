#pragma once

#include "ui/BaseHudViewController.h"
#include "ui/ChildScreenSwitcher.h"
#include "ui/SelectToolBar.h"

#include <memory>
#include <vector>

// The base of the container screens whose segment bar sits in the navigation bar (the discovery
// tab, a user's circle): a SelectToolBar of white-bordered buttons in the 11-point app font, white
// titles turning green (098E67) on white when chosen, placed across the navigation bar's top view
// with its buttons in a block `barWidth` wide and centred; it fades in over 0.25 s each time the
// screen appears and leaves the bar as it disappears. One child screen shows at a time, filling the
// screen; a subclass makes each child on its segment's first choice, keeps it and hands it to
// exchangeViewController. Main thread.
class BaseSegmentContainerViewController : public BaseHudViewController, public SelectToolBarDelegate {
public:
    static constexpr double FadeDuration = 0.25;

    explicit BaseSegmentContainerViewController(double barWidth);

    // The clear background and the bar, made from the titles' localized keys, not yet shown (alpha
    // 0); the subclass selects its first segment after.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    const std::shared_ptr<SelectToolBar>& toolBar() const { return m_toolBar; }
    std::shared_ptr<kit::ViewController> currentViewController() const { return m_childScreens.currentViewController(); }

protected:
    // The localized keys of the segments' titles, in order.
    virtual std::vector<const char*> segmentTitleKeys() const = 0;
    // Makes `child` the shown screen; nothing when it already is (or is none).
    void exchangeViewController(const std::shared_ptr<kit::ViewController>& child);

private:
    double m_barWidth;
    std::shared_ptr<SelectToolBar> m_toolBar;
    ChildScreenSwitcher m_childScreens;
};
