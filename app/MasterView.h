#pragma once

#include "kit/ui/View.h"

#include <memory>

class Toobar;
class VerticalButton;

// The root screen's view: a content area for the shown tab screen and, over its bottom, the
// 50-point bar of five tab buttons with the red unread dot above the last one.
class MasterView : public kit::View {
public:
    static constexpr double BarHeight = 50;

    MasterView();

    kit::View& contentView() const { return *m_contentView; }
    Toobar& toolbar() const { return *m_toolbar; }
    VerticalButton& races() const { return *m_races; }
    VerticalButton& schedules() const { return *m_schedules; }
    VerticalButton& discovery() const { return *m_discovery; }
    VerticalButton& datas() const { return *m_datas; }
    VerticalButton& myProfile() const { return *m_myProfile; }
    kit::View& dotView() const { return *m_dotView; }

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::View> m_contentView;
    std::shared_ptr<Toobar> m_toolbar;
    std::shared_ptr<VerticalButton> m_races;
    std::shared_ptr<VerticalButton> m_schedules;
    std::shared_ptr<VerticalButton> m_discovery;
    std::shared_ptr<VerticalButton> m_datas;
    std::shared_ptr<VerticalButton> m_myProfile;
    std::shared_ptr<kit::View> m_dotView;
};
