#pragma once

#include "detail/RaceAttackDataView.h"
#include "kit/ui/View.h"
#include "service/models/ResAttack.h"

#include <memory>

// A match's attack statistics as four two-sided bars, one under the other, 32 points each: shots
// on target, shots off target, dangerous attacks and attacks. Set the text colour and the
// percentage flag first, then the figures. Main thread.
class RaceAttackDataContentView : public kit::View {
public:
    static constexpr double RowHeight = 32;

    RaceAttackDataContentView();
    explicit RaceAttackDataContentView(const kit::Rect& frame);

    const std::shared_ptr<ResAttack>& attackData() const { return m_attackData; }
    // Stores the figures and hands each row its pair.
    virtual void setAttackData(std::shared_ptr<ResAttack>);
    const kit::Color& textColor() const { return m_textColor; }
    virtual void setTextColor(const kit::Color&);
    bool isShowPercentage() const { return m_isShowPercentage; }
    virtual void setIsShowPercentage(bool);
    // The height the block needs.
    virtual double getViewHeight() const;

    const std::shared_ptr<RaceAttackDataView>& shotOnView() const { return m_shotOnView; }
    const std::shared_ptr<RaceAttackDataView>& shotOffView() const { return m_shotOffView; }
    const std::shared_ptr<RaceAttackDataView>& dAttackView() const { return m_dAttackView; }
    const std::shared_ptr<RaceAttackDataView>& attackView() const { return m_attackView; }

    void layoutSubviews() override;

protected:
    // The rows in their order, top to bottom.
    virtual std::vector<RaceAttackDataView*> rows() const;

private:
    void initializator();

    std::shared_ptr<RaceAttackDataView> m_shotOnView;
    std::shared_ptr<RaceAttackDataView> m_shotOffView;
    std::shared_ptr<RaceAttackDataView> m_dAttackView;
    std::shared_ptr<RaceAttackDataView> m_attackView;
    std::shared_ptr<ResAttack> m_attackData;
    kit::Color m_textColor = kit::Color::whiteColor();
    bool m_isShowPercentage = false;
};
