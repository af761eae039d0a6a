#pragma once

#include "detail/RaceAttackDataContentView.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"
#include "service/models/ResAttack.h"

#include <memory>

// The two teams' average attack figures of their past matches: a 20-point caption strip between
// hairlines over the four attack bars, drawn with percentages in black. Main thread.
class AnalysisHistoryAttackDataView : public kit::View {
public:
    static constexpr double HeaderHeight = 20;

    explicit AnalysisHistoryAttackDataView(const kit::Rect& frame = {});

    kit::View& headerContentView() const { return *m_headerContentView; }
    kit::Label& headerLabel() const { return *m_headerLabel; }
    RaceAttackDataContentView& attackDataContentView() const { return *m_attackDataContentView; }

    const std::shared_ptr<ResAttack>& attackData() const { return m_attackData; }
    void setAttackData(std::shared_ptr<ResAttack>);

    double getViewHeight() const;

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::View> m_headerContentView = std::make_shared<kit::View>();
    std::shared_ptr<kit::Label> m_headerLabel = std::make_shared<kit::Label>();
    std::shared_ptr<RaceAttackDataContentView> m_attackDataContentView = std::make_shared<RaceAttackDataContentView>();
    std::shared_ptr<kit::View> m_lineView1 = std::make_shared<kit::View>();
    std::shared_ptr<kit::View> m_lineView2 = std::make_shared<kit::View>();
    std::shared_ptr<ResAttack> m_attackData;
};
