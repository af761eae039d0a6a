#pragma once

#include "ui/BaseHudViewController.h"
#include "ui/SettingSwitchTableViewCell.h"

#include <memory>

namespace kit {
class GestureRecognizer;
class Switch;
}
class NavigationBarButton;
class ResRaceDetailData;
class SubmitRecommendView;

// The form on which the signed-in user posts a tip on one match, titled "submit_recommend": the
// market, side and stake, an optional price (the service says whether the user may charge) and a
// reason. "fabu" checks the form and posts it ("jingcai/post"). When the odds have moved, the form
// takes the new odds and starts the choice of side over, keeping stake, price and reason; once the
// tip is posted, the form goes back (the request renews the session and has the match's tips lists
// reload: ReqSubmitRecommend). The opener gives it the match (the match detail's own record) before it loads and has
// passed the sign-in gates; the form loads nothing as it opens.
//
// "fabu" is enabled from loading; it is disabled while a tip is being posted and while the charge
// check runs (the form's state is not settled then), and stays disabled after a tip went out.
// The requests of the form hold it weakly. Main thread.
class SubmitRecommendViewController : public BaseHudViewController, public SettingSwitchTableViewCelllDelegate {
public:
    SubmitRecommendViewController();
    ~SubmitRecommendViewController() override;

    const std::shared_ptr<ResRaceDetailData>& raceDetailData() const { return m_raceDetailData; }
    void setRaceDetailData(std::shared_ptr<ResRaceDetailData> race) { m_raceDetailData = std::move(race); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    SubmitRecommendView& submitRecommendView() const { return *m_submitRecommendView; }

    void doneButtonClick(kit::Control*);
    void didRulesClick(kit::GestureRecognizer*);
    void didBgClick(kit::GestureRecognizer*);
    void settingSwitchTableViewCellSwitchButtonClicked(SettingSwitchTableViewCell&) override;
    // Only the form takes no touches while a HUD shows; "fabu" follows the submission alone.
    void userInteractionEnabled(bool) override;

private:
    void keyboardWillShow(const kit::Notification&);
    void keyboardWillHide(const kit::Notification&);
    // Scrolls the form, animated, so that its bottom shows in the top `visibleHeight` points.
    void scrollToBottom(double visibleHeight);
    void sendRecommend();
    void checkCharge(kit::Switch&);
    void setDoneEnabled(bool);
    void layoutForm();

    std::shared_ptr<ResRaceDetailData> m_raceDetailData;
    std::shared_ptr<SubmitRecommendView> m_submitRecommendView;
    std::shared_ptr<NavigationBarButton> m_doneButton;
    bool m_keyboardHidden = true;
    bool m_isYaZhuFinish = false;
    bool m_isChargeFinish = true;
};
