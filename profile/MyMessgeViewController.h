#pragma once

#include "ui/BaseHudViewController.h"

#include <memory>

namespace kit {
class Label;
}

// The messages page. For now a stand-in: a grey page titled with the localized "my_message" saying
// that the replies to one's comments and the notifications will show here. Pushed by the "me" tab.
class MyMessgeViewController : public BaseHudViewController {
public:
    MyMessgeViewController() = default;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    std::shared_ptr<kit::Label> m_textLabel;
};
