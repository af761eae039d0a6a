/*
 * Fetches the replies to the user's comments in pages; ReqMyNotificationMessageList derives from
 * it to share the paging and the result type.
 */
#pragma once

#include "service/models/ResNotificationMessageList.h"
#include "service/requests/ModelRequestion.h"
#include "service/requests/ReqPageData.h"

// The replies to the user's comments.
class ReqMyCommendMessageList : public ModelRequestion<ReqPageData, ResNotificationMessageList> {
public:
    std::optional<std::string> method() const override { return "user/notification/comment"; }
};
