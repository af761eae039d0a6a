#pragma once

#include "ui/WQBProgressWebView.h"

#include <string>

// The rule of the web view the tests check as a table: a page's body as text.
class WQBProgressWebViewTestApi {
public:
    static std::string textOfBody(const kit::Bytes& body, const std::string& declaredCharset)
    {
        return WQBProgressWebView::textOfBody(body, declaredCharset);
    }
};
