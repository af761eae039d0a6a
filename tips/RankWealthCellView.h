#pragma once

#include "tips/RankListCellBaseView.h"

#include <string>

// The row content of the wealth ranking: the user's coins with a coin icon in one column. Main
// thread.
class RankWealthCellView : public RankListCellBaseView {
public:
    RankWealthCellView();

    const std::shared_ptr<kit::Label>& coinCountLabel() const { return m_coinCountLabel; }
    const std::shared_ptr<kit::ImageView>& coinIconView() const { return m_coinIconView; }

    // The coins as the server gives them, shown unchanged.
    void setCoinCount(const std::string&);

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::Label> m_coinCountLabel;
    std::shared_ptr<kit::ImageView> m_coinIconView;
};
