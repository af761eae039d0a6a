#pragma once

#include "tips/MyPostRecommendViewController.h"

#include <optional>
#include <string>

class RecommendBuyFlow;

// Another user's posted tips ("user/jingcai" with "user_id"), opened from that user's profile:
// grouped by match, a charged tip's pick hidden until its match is finished or the viewer bought
// it; a row tap runs the buy flow (a tip the viewer may read opens with the listed user as its
// author). Main thread.
class UserRecommendViewController : public MyPostRecommendViewController {
public:
    const std::optional<std::string>& userId() const { return m_userId; }
    void setUserId(std::optional<std::string> userId) { m_userId = std::move(userId); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

protected:
    const char* emptyTitleKey() const override { return "recommend_no_post_his"; }
    std::shared_ptr<ReqMyPostRecommendList> makeRequest() const override;
    void setupUserInfo() override { }
    long rowRaceStatus(const ResRecommendDetail&) const override;
    bool reloadsAfterLogout() const override { return true; }

private:
    RecommendBuyFlow& buyFlow();

    std::optional<std::string> m_userId;
    std::shared_ptr<RecommendBuyFlow> m_buyFlow;
};
