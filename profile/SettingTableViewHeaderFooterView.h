#pragma once

#include "ui/PageDataTableViewHeaderFooterView.h"

#include <string>

// The settings' section header: its label sized to fit the header, 15 points from the left, its
// bottom 5 points above the header's bottom, no wider than the header.
class SettingTableViewHeaderFooterView : public PageDataTableViewHeaderFooterView {
public:
    using PageDataTableViewHeaderFooterView::PageDataTableViewHeaderFooterView;

    void layoutSubviews() override;
};
