#pragma once

#include "service/requests/ReqNewsBlock.h"

// Reports a news post to the service. A report leaves the post where it is: the feeds are not told.
class ReqNewsReport : public ReqNewsBlock {
public:
    std::optional<std::string> method() const override { return "dongtai/report"; }

protected:
    // Decoding queue: the answer dictionary, without the block's notice.
    kit::Result<std::any> resultForAnswer(kit::JsonDocument&& answer) override { return BaseGetRequestion::resultForAnswer(std::move(answer)); }
};
