#pragma once

#include "app/AppDelegate.h"

#include <string>

// The rule of the app delegate the tests check as a table: the order of two version texts.
class AppDelegateTestApi {
public:
    static int compareVersions(const std::string& a, const std::string& b) { return AppDelegate::compareVersions(a, b); }
};
