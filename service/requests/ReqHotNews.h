/*
 * Asks for the hot news a page at a time; ReqMyFollowerNews reuses it with another operation name.
 */
#pragma once

#include "service/models/ResNewsList.h"
#include "service/requests/ModelRequestion.h"
#include "service/requests/ReqPageData.h"

// The hot news feed.
class ReqHotNews : public ModelRequestion<ReqPageData, ResNewsList> {
public:
    std::optional<std::string> method() const override { return "dongtai/hot"; }
};
