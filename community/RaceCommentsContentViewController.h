#pragma once

#include "ui/BaseHudViewController.h"
#include "ui/openers/RaceDetailTabs.h"

#include <memory>

namespace kit {
class GestureRecognizer;
}
class PostCommentsView;
class RaceCommentsViewController;

// The comments tab of the match detail: the match's comment list over a comment bar across the
// bottom. A tap on the bar opens the match comment editor for a new comment, behind the login and
// bound-mobile gates. The detail makes it once, on the first selection of the tab, and hands it the
// match and itself on every selection; both go on to the list (the match does not reload it). The
// detail is kept weakly. Main thread.
class RaceCommentsContentViewController : public BaseHudViewController, public RaceDetailTab {
public:
    static constexpr double BarHeight = 50;

    RaceCommentsContentViewController();
    ~RaceCommentsContentViewController() override;

    const std::shared_ptr<ResRaceDetailData>& raceDetailData() const { return m_raceDetailData; }
    void setRaceDetailData(std::shared_ptr<ResRaceDetailData>) override;
    void setRaceDetailViewController(std::weak_ptr<RaceDetailTabHost>) override;

    const std::shared_ptr<PostCommentsView>& postCommentsView() const { return m_postCommentsView; }
    const std::shared_ptr<RaceCommentsViewController>& raceCommentsViewController() const { return m_raceCommentsViewController; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void didPostCommentClick(kit::GestureRecognizer*);

private:
    std::shared_ptr<ResRaceDetailData> m_raceDetailData;
    std::weak_ptr<RaceDetailTabHost> m_raceDetailViewController;
    std::shared_ptr<PostCommentsView> m_postCommentsView;
    std::shared_ptr<RaceCommentsViewController> m_raceCommentsViewController;
};
