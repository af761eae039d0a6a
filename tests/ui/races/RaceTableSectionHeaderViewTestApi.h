#pragma once

#include "ui/races/RaceTableSectionHeaderView.h"

#include <memory>

// What the tests reach of a league header: its background.
class RaceTableSectionHeaderViewTestApi {
public:
    explicit RaceTableSectionHeaderViewTestApi(const RaceTableSectionHeaderView& view)
        : m_view(view)
    {
    }

    const std::shared_ptr<kit::ImageView>& backgroundImageView() const { return m_view.backgroundImageView(); }

private:
    const RaceTableSectionHeaderView& m_view;
};
