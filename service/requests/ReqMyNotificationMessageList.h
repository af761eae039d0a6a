/*
 * Takes paging and result type from its base and changes only the operation name.
 */
#pragma once

#include "service/requests/ReqMyCommendMessageList.h"

// The user's notifications.
class ReqMyNotificationMessageList : public ReqMyCommendMessageList {
public:
    std::optional<std::string> method() const override { return "user/notification"; }
};
