#pragma once

#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewHeaderFooterView.h"

#include <memory>
#include <string>

// The 20-point league header above each group of match rows: a background picture inset from the
// sides, the league name (or any caption the list gives it) and a hairline at the bottom. Main
// thread.
class RaceTableSectionHeaderView : public kit::TableViewHeaderFooterView {
public:
    static constexpr double HeaderHeight = 20;

    // As large as the key window's bounds.
    RaceTableSectionHeaderView();
    explicit RaceTableSectionHeaderView(std::string reuseIdentifier);
    explicit RaceTableSectionHeaderView(const kit::Rect& frame);

    // Shows `caption`, the group's league name or another caption the list heads its group with
    // (empty for none), and asks for a layout.
    void setLeague(const std::string& caption);

    const std::shared_ptr<kit::Label>& leagueNameLabel() const { return m_leagueNameLabel; }
    const std::shared_ptr<kit::View>& lineView() const { return m_lineView; }

    void layoutSubviews() override;

private:
    friend class RaceTableSectionHeaderViewTestApi;

    const std::shared_ptr<kit::ImageView>& backgroundImageView() const { return m_backgroundImageView; }

    void initializator();

    std::shared_ptr<kit::ImageView> m_backgroundImageView;
    std::shared_ptr<kit::Label> m_leagueNameLabel;
    std::shared_ptr<kit::View> m_lineView;
};
