#pragma once

#include "ui/BaseHudViewController.h"

#include <memory>
#include <string>

namespace kit {
class Label;
}

// A tab screen whose real screen is not there yet: a grey page with one line naming what will be
// shown there (a string key). The root screen shows it like any other tab screen.
class TabStandInViewController : public BaseHudViewController {
public:
    explicit TabStandInViewController(std::string textKey);

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    std::string m_textKey;
    std::shared_ptr<kit::Label> m_textLabel;
};
