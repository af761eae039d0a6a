#pragma once

#include "service/models/ResPagedList.h"
#include "service/models/ResRankRateUser.h"
#include "service/models/ResUser.h"

// A page of the professional or loser ranking; its elements are ResRankRateUser.
class ResRankList : public ResPagedList<ResRankList, ResRankRateUser, ResUser> {
public:
    static constexpr const char* listKey = "users";
    static constexpr const char* listName = "users";

    const ModelList<ResUser>& users() const { return m_list; }
    ModelList<ResUser>& users() { return m_list; }
    void setUsers(ModelList<ResUser> users) { m_list = std::move(users); }
};
