#pragma once

#include "kit/ui/View.h"
#include "service/models/ResTagRate.h"
#include "ui/FourColumnView.h"

#include <memory>

// The tag rates of the host, the guest and the league as a four-by-four grid, 30 points a row: a
// header row, then one row per side with its late-winner rate, its over rate and its under rate as
// whole percentages ("empty" for a rate that is missing or not above 0). Main thread.
class AnalysisFocusRateHistoryView : public kit::View {
public:
    static constexpr double RowHeight = 30;
    static constexpr double ViewHeight = 4 * RowHeight;

    explicit AnalysisFocusRateHistoryView(const kit::Rect& frame = {});

    FourColumnView& headerView() const { return *m_headerView; }
    FourColumnView& hostFocusRateView() const { return *m_hostFocusRateView; }
    FourColumnView& guestFocusRateView() const { return *m_guestFocusRateView; }
    FourColumnView& leagueFocusRateView() const { return *m_leagueFocusRateView; }

    const std::shared_ptr<ResTagRate>& tagRate() const { return m_tagRate; }
    // Stores the rates (none for none) and writes the nine rate cells.
    void setTagRate(std::shared_ptr<ResTagRate>);

    double getViewHeight() const { return ViewHeight; }

    void layoutSubviews() override;

private:
    std::shared_ptr<FourColumnView> m_headerView = std::make_shared<FourColumnView>();
    std::shared_ptr<FourColumnView> m_hostFocusRateView = std::make_shared<FourColumnView>();
    std::shared_ptr<FourColumnView> m_guestFocusRateView = std::make_shared<FourColumnView>();
    std::shared_ptr<FourColumnView> m_leagueFocusRateView = std::make_shared<FourColumnView>();
    std::shared_ptr<ResTagRate> m_tagRate;
};
