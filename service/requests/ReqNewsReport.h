#pragma once

#include "service/requests/ReqNewsBlock.h"

// Reports a news post to the service.
class ReqNewsReport : public ReqNewsBlock {
public:
    std::optional<std::string> method() const override { return "dongtai/report"; }
};
