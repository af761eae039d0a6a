#pragma once

#include "kit/ui/Label.h"
#include "kit/ui/View.h"

#include <memory>

// The header of the hot list's section of matches that begin next: a grey strip with the centred
// title "race_begin_soon". Made anew for every section. Main thread.
class HotRaceNotBeginSectionHeaderView : public kit::View {
public:
    static constexpr double HeaderHeight = 30;

    explicit HotRaceNotBeginSectionHeaderView(const kit::Rect& frame = {});

    const std::shared_ptr<kit::Label>& titleLabel() const { return m_titleLabel; }

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::Label> m_titleLabel;
};
