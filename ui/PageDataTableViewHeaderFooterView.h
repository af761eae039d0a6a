#pragma once

#include "kit/ui/Label.h"
#include "kit/ui/TableViewHeaderFooterView.h"

#include <memory>
#include <string>

// A table section header with one multi-line label (13 points, near black) that shows the
// section's title; the label keeps 16 points from both sides and is centred vertically.
class PageDataTableViewHeaderFooterView : public kit::TableViewHeaderFooterView {
public:
    // As large as the key window's bounds.
    PageDataTableViewHeaderFooterView();
    explicit PageDataTableViewHeaderFooterView(std::string reuseIdentifier);
    explicit PageDataTableViewHeaderFooterView(const kit::Rect& frame);

    // Shows `title`, the section's title, in the label, laid out again for it.
    void setLeague(const std::string& title);

    const std::shared_ptr<kit::Label>& leagueNameLabel() const { return m_leagueNameLabel; }
    void setLeagueNameLabel(std::shared_ptr<kit::Label>);

    void layoutSubviews() override;

private:
    void initializator();

    std::shared_ptr<kit::Label> m_leagueNameLabel;
};
