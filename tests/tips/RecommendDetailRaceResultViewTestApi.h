#pragma once

#include "tips/RecommendDetailRaceResultView.h"

#include <memory>

// What the tests read of a tip's match result block: the value labels of the half and full time
// rows.
class RecommendDetailRaceResultViewTestApi {
public:
    explicit RecommendDetailRaceResultViewTestApi(RecommendDetailRaceResultView& view)
        : m_view(view)
    {
    }

    const std::shared_ptr<kit::Label>& halfGoalLabel() const { return m_view.halfGoalLabel(); }
    const std::shared_ptr<kit::Label>& halfCornerLabel() const { return m_view.halfCornerLabel(); }
    const std::shared_ptr<kit::Label>& fullGoalLabel() const { return m_view.fullGoalLabel(); }

private:
    RecommendDetailRaceResultView& m_view;
};
