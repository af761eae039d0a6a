#pragma once

#include "tips/MyRecommendContentView.h"
#include "ui/BaseHudViewController.h"
#include "ui/ChildScreenSwitcher.h"
#include "ui/IndicatorToolbar.h"
#include "ui/NavigationBarButton.h"

#include <memory>

class MyPostRecommendViewController;
class MyBuyRecommendViewController;

// The signed-in user's own tips, titled "my_recommend": the posted and bought lists under two tabs,
// each made on its first selection and kept, and a rules button that opens the tips rules page in
// the in-app browser. Main thread.
class MyRecommendContentViewController : public BaseHudViewController, public IndicatorToolbarDelegate {
public:
    MyRecommendContentViewController();

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    MyRecommendContentView& contentView();

    void indicatorToobarSelectedButtonDidChanged(IndicatorToolbar&) override;
    void rightButtonClick(kit::Control*);

private:
    void exchangeViewController(const std::shared_ptr<kit::ViewController>&);

    ChildScreenSwitcher m_childScreens;
    std::shared_ptr<MyPostRecommendViewController> m_myPostRecommendViewController;
    std::shared_ptr<MyBuyRecommendViewController> m_myBuyRecommendViewController;
    std::shared_ptr<NavigationBarButton> m_rightButton;
};
