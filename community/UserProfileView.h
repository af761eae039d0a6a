#pragma once

#include "kit/ui/View.h"

#include <memory>

namespace kit {
class ImageView;
class Label;
class TableView;
}
class LargeClickZoneButton;
class RateView;
class ResUser;
class RefreshScrollView;

// The page of a user's profile, and the base of the "me" tab's: in one scroll view that fills it, a
// green summary block 150 points high (the round photo, the name in white, an action button at the
// right), a white row of the week, month and season return rates lying over the block's lower 60
// points, and a grouped table from 150 points down, whose rows the owning screen gives. It holds no
// data: the owner hands it the user (setUser: name, photo and rates), sets the button's state, is
// the table's data source and delegate and uses the scroll view as the data view of its refresh
// base. Main thread.
class UserProfileView : public kit::View {
public:
    static constexpr double SummaryHeight = 150;
    static constexpr double RateRowHeight = 60;

    explicit UserProfileView(const kit::Rect& frame = {});

    // Shows the user's name, photo and three return rates, and lays the page out again.
    void setUser(const ResUser&);

    const std::shared_ptr<RefreshScrollView>& contentView() const { return m_contentView; }
    kit::View& summaryView() const { return *m_summaryView; }
    const std::shared_ptr<kit::ImageView>& photoImageView() const { return m_photoImageView; }
    kit::Label& nameLabel() const { return *m_nameLabel; }
    const std::shared_ptr<LargeClickZoneButton>& actionButton() const { return m_actionButton; }
    kit::View& rateContentView() const { return *m_rateContentView; }
    RateView& weekRateView() const { return *m_weekRateView; }
    RateView& monthRateView() const { return *m_monthRateView; }
    RateView& seasonRateView() const { return *m_seasonRateView; }
    kit::TableView& infoTableView() const { return *m_infoTableView; }

    void layoutSubviews() override;

private:
    std::shared_ptr<RefreshScrollView> m_contentView;
    std::shared_ptr<kit::View> m_summaryView;
    std::shared_ptr<kit::ImageView> m_photoImageView;
    std::shared_ptr<kit::Label> m_nameLabel;
    std::shared_ptr<LargeClickZoneButton> m_actionButton;
    std::shared_ptr<kit::View> m_rateContentView;
    std::shared_ptr<RateView> m_weekRateView;
    std::shared_ptr<RateView> m_monthRateView;
    std::shared_ptr<RateView> m_seasonRateView;
    std::shared_ptr<kit::View> m_vLineView1;
    std::shared_ptr<kit::View> m_vLineView2;
    std::shared_ptr<kit::View> m_hLineView1;
    std::shared_ptr<kit::TableView> m_infoTableView;
};
