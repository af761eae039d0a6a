#pragma once

#include "races/HotRaceNotBeginSectionHeaderView.h"

// The header of the hot list's section of matches being played: the centred green title
// "race_broadcasting" with a green-framed "LIVE" badge left of it. Main thread.
class HotRaceRacingSectionHeaderView : public HotRaceNotBeginSectionHeaderView {
public:
    static constexpr const char* LiveColor = "14AF22";

    explicit HotRaceRacingSectionHeaderView(const kit::Rect& frame = {});

    const std::shared_ptr<kit::Label>& liveLabel() const { return m_liveLabel; }

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::Label> m_liveLabel;
};
