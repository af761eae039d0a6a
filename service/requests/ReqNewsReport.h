#pragma once

#include "service/requests/ReqNewsBlock.h"

// Reports a news post to the service. A report leaves the post where it is: the feeds are not told.
class ReqNewsReport : public ReqNewsBlock {
public:
    std::optional<std::string> method() const override { return "dongtai/report"; }

protected:
    // None: the block's notice is not posted.
    void didSucceed() override { }
};
