#pragma once

#include "service/requests/ReqPageData.h"

// One page of a news feed, as the paged operations of the later areas are written: the path and
// version, the page parameters of ReqPageData, and the answer built into its model (ResNewsList).
class ReqExampleNewsList : public ReqPageData {
public:
    std::optional<std::string> method() const override { return "example/news"; }
    std::string apiVersion() const override { return "v2/"; }
    kit::Result<std::any> responseObjectForResponse(const kit::HttpResponse&, const kit::Bytes& data) override;
};
