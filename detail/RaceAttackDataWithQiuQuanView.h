#pragma once

#include "detail/RaceAttackDataContentView.h"

// The attack statistics of the match head: the four bars and, when the match has possession
// figures (either side not 0), a fifth bar for ball possession, always in percent. Main thread.
class RaceAttackDataWithQiuQuanView : public RaceAttackDataContentView {
public:
    RaceAttackDataWithQiuQuanView();
    explicit RaceAttackDataWithQiuQuanView(const kit::Rect& frame);

    void setAttackData(std::shared_ptr<ResAttack>) override;
    void setTextColor(const kit::Color&) override;
    // The four bars take the flag; possession stays in percent.
    void setIsShowPercentage(bool) override;
    // 179 with the possession bar, else 147.
    double getViewHeight() const override;

    bool isShowQiuQuan() const { return m_isShowQiuQuan; }
    const std::shared_ptr<RaceAttackDataView>& qiuQuanView() const { return m_qiuQuanView; }

protected:
    std::vector<RaceAttackDataView*> rows() const override;

private:
    std::shared_ptr<RaceAttackDataView> m_qiuQuanView;
    bool m_isShowQiuQuan = false;
};
