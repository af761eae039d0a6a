#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/View.h"
#include "ui/IndicatorToolbar.h"

#include <memory>

// The view of the rank lists: a strip of three tab buttons (professional and loser with a down
// arrow, wealth without) over the area that holds the shown list and the period choosers. Main
// thread.
class RankListContentView : public kit::View {
public:
    RankListContentView();

    const std::shared_ptr<IndicatorToolbar>& toolbar() const { return m_toolbar; }
    const std::shared_ptr<kit::Button>& prefessionalButton() const { return m_prefessionalButton; }
    const std::shared_ptr<kit::Button>& wealthButton() const { return m_wealthButton; }
    const std::shared_ptr<kit::Button>& loserButton() const { return m_loserButton; }
    const std::shared_ptr<kit::ScrollView>& bottomView() const { return m_bottomView; }

    void layoutSubviews() override;

private:
    std::shared_ptr<IndicatorToolbar> m_toolbar;
    std::shared_ptr<kit::Button> m_prefessionalButton;
    std::shared_ptr<kit::Button> m_wealthButton;
    std::shared_ptr<kit::Button> m_loserButton;
    std::shared_ptr<kit::ScrollView> m_bottomView;
};
