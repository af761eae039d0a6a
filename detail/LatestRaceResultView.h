#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/View.h"

#include <memory>
#include <string>
#include <vector>

// The recent results of both teams: a 40-point band with a versus picture in the middle, the host's
// results as coloured chips from the left edge and the guest's towards the right edge, one chip per
// result word in the order given ("race_win" red, "race_ping" white, any other grey). Each new list
// of a team sets exactly its chips: as many as it has words. Main thread.
class LatestRaceResultView : public kit::View {
public:
    static constexpr double ViewHeight = 40;

    explicit LatestRaceResultView(const kit::Rect& frame = {});

    kit::View& contentView() const { return *m_contentView; }
    kit::ImageView& vsImageView() const { return *m_vsImageView; }
    const std::vector<std::string>& hostLatestResult() const { return m_hostLatestResult; }
    const std::vector<std::string>& guestLatestResult() const { return m_guestLatestResult; }
    const std::vector<std::shared_ptr<kit::Button>>& hostLatestResultButtons() const { return m_hostLatestResultButtons; }
    const std::vector<std::shared_ptr<kit::Button>>& guestLatestResultButtons() const { return m_guestLatestResultButtons; }

    void setHostLatestResult(std::vector<std::string>);
    void setGuestLatestResult(std::vector<std::string>);

    double getViewHeight() const { return ViewHeight; }

    void layoutSubviews() override;

private:
    void fillChips(const std::vector<std::string>& words, std::vector<std::shared_ptr<kit::Button>>& chips);

    std::shared_ptr<kit::View> m_contentView = std::make_shared<kit::View>();
    std::shared_ptr<kit::View> m_lineView1 = std::make_shared<kit::View>();
    std::shared_ptr<kit::View> m_lineView2 = std::make_shared<kit::View>();
    std::shared_ptr<kit::ImageView> m_vsImageView = std::make_shared<kit::ImageView>();
    std::vector<std::string> m_hostLatestResult;
    std::vector<std::string> m_guestLatestResult;
    std::vector<std::shared_ptr<kit::Button>> m_hostLatestResultButtons;
    std::vector<std::shared_ptr<kit::Button>> m_guestLatestResultButtons;
};
