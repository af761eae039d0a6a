#pragma once

#include "ui/BaseHudViewController.h"

#include <memory>

class RecommendDetailView;
class ResRecommendDetail;

// The detail of one tip the opener already holds (no request): the tipster, the match, the score
// and corners once settled, the market, pick, price (and for the owner the stake and its return),
// the reason and the result stamp. The match header opens the match unless the screen below is the
// match's own detail; the tipster row opens the tipster's profile unless the screen two below is a
// user's profile (and never when the detail sits right above the root). Both are decided once, as
// the view loads, from the screens actually on the stack, recognised by their interfaces
// (RaceDetailTabHost for the match detail, UserProfileScreen for a profile), never by their
// classes. Main thread.
class RecommendDetailViewController : public BaseHudViewController {
public:
    RecommendDetailViewController();

    const std::shared_ptr<ResRecommendDetail>& recommendDetail() const { return m_recommendDetail; }
    // Only stores the tip: set it before the view loads.
    void setRecommendDetail(std::shared_ptr<ResRecommendDetail> tip) { m_recommendDetail = std::move(tip); }
    const std::shared_ptr<RecommendDetailView>& recommendDetailView() const { return m_recommendDetailView; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void didGoRaceClick(kit::GestureRecognizer*);
    void didUserInfoClick(kit::GestureRecognizer*);

private:
    std::shared_ptr<ResRecommendDetail> m_recommendDetail;
    std::shared_ptr<RecommendDetailView> m_recommendDetailView;
};
