/*
 * Fetches the favourite matches as a ResMyFavedList, with the parameters of ReqPageData taken over
 * unchanged.
 */
#pragma once

#include "service/models/ResMyFavedList.h"
#include "service/requests/ModelRequestion.h"
#include "service/requests/ReqPageData.h"

// The user's favourite matches.
class ReqUserFavedList : public ModelRequestion<ReqPageData, ResMyFavedList> {
public:
    std::optional<std::string> method() const override { return "user/fav"; }
};
