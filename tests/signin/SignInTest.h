#pragma once

#include "kit/ui/TextField.h"
#include "kit/ui/View.h"
#include "kit/ui/Window.h"
#include "service/NetworkManager.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "ui/BaseHudViewController.h"

#include <memory>
#include <string>

namespace signintest {

// The screen fixture for the sign-in forms: a plain screen under a navigation controller in the
// window stands for whatever screen opens a form.
class SignInTest : public testsupport::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        opener = std::make_shared<BaseHudViewController>();
        show(opener);
    }

    // Types into a field as the keyboard does (the field takes the keyboard first).
    static void type(kit::TextField& field, const std::string& text)
    {
        field.becomeFirstResponder();
        field.insertText(text);
    }
    // Lets the transitions and answers run.
    void finish(double seconds = 0.4)
    {
        settle();
        advance(seconds);
        settle();
    }
    kit::NavigationController& navigation() { return *opener->navigationController(); }

    std::shared_ptr<BaseHudViewController> opener;
};

}
