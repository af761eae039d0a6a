#pragma once

#include "kit/ui/Label.h"
#include "kit/ui/Layer.h"
#include "kit/ui/View.h"

#include <memory>
#include <optional>
#include <string>

// One statistic as a labelled two-sided bar: the title in the middle, the host's figure at the
// left, the guest's at the right, and under them a thin bar split in proportion between a green
// host part and a yellow guest part (half and half while both figures are 0). The figures show as
// counts, or as the shares of their sum ("33%" and "67%"), as the flag stood at the last
// setHostCount. Main thread.
class RaceAttackDataView : public kit::View {
public:
    static constexpr double BarHeight = 4;

    RaceAttackDataView();
    explicit RaceAttackDataView(const kit::Rect& frame);

    const std::optional<std::string>& title() const { return m_title; }
    void setTitle(std::optional<std::string>);
    const kit::Color& textColor() const { return m_textColor; }
    void setTextColor(const kit::Color&);
    bool isShowPercentage() const { return m_isShowPercentage; }
    // Takes effect at the next setHostCount.
    void setIsShowPercentage(bool isShowPercentage) { m_isShowPercentage = isShowPercentage; }
    long hostCount() const { return m_hostCount; }
    long guestCount() const { return m_guestCount; }
    // Stores both figures, writes their texts and makes the bar's two parts anew (placed at the next
    // layout).
    void setHostCount(long hostCount, long guestCount);

    const std::shared_ptr<kit::Label>& titileLabel() const { return m_titileLabel; }
    const std::shared_ptr<kit::Label>& hostCountLabel() const { return m_hostCountLabel; }
    const std::shared_ptr<kit::Label>& guestCountLabel() const { return m_guestCountLabel; }
    const std::shared_ptr<kit::View>& backgroundLineView() const { return m_backgroundLineView; }
    const std::shared_ptr<kit::Layer>& hostProgressLayer() const { return m_hostProgressLayer; }
    const std::shared_ptr<kit::Layer>& guestProgressLayer() const { return m_guestProgressLayer; }

    void layoutSubviews() override;

private:
    friend class RaceAttackDataViewTestApi;

    // The texts of a pair of figures: counts as integers, or shares of the sum worked out in
    // single precision and each rounded on its own ("%0.f%%"); 50% each while the sum is below 1.
    static std::pair<std::string, std::string> figureTexts(long host, long guest, bool percentage);
    // The widths of the host and guest parts of a bar `barWidth` wide.
    static std::pair<double, double> partWidths(long host, long guest, double barWidth);

    void initializator();

    std::shared_ptr<kit::Label> m_titileLabel;
    std::shared_ptr<kit::Label> m_hostCountLabel;
    std::shared_ptr<kit::Label> m_guestCountLabel;
    std::shared_ptr<kit::View> m_backgroundLineView;
    std::shared_ptr<kit::Layer> m_hostProgressLayer;
    std::shared_ptr<kit::Layer> m_guestProgressLayer;
    std::optional<std::string> m_title;
    kit::Color m_textColor = kit::Color::whiteColor();
    long m_hostCount = 0;
    long m_guestCount = 0;
    bool m_isShowPercentage = false;
};
