#pragma once

#include "ui/WebViewController.h"

#include <string>

// What the tests read of the web page screen: whether an exchange is under way, and which pages may
// speak to the app.
class WebViewControllerTestApi {
public:
    explicit WebViewControllerTestApi(const WebViewController& screen)
        : m_screen(screen)
    {
    }

    bool isExchanging() const { return m_screen.isExchanging(); }
    static bool isServicePage(const std::string& pageURL) { return WebViewController::isServicePage(pageURL); }

private:
    const WebViewController& m_screen;
};
