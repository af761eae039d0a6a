#pragma once

#include "ui/DataEmptyView.h"

#include <string>

// What a tab of the match detail shows when it has nothing to list: the tab's picture (none for an
// empty name) over its message, looked up by `titleKey`, in grey, with no refresh button (the
// detail screen refreshes the record itself). The tab shows and hides it. Main thread.
class RaceDetailTabEmptyView : public DataEmptyView {
public:
    RaceDetailTabEmptyView(const std::string& imageName, const std::string& titleKey);
};
