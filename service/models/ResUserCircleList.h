/*
 * Gives the inherited m_list a user-specific face; the non-const users() allows in-place changes,
 * such as flipping a listed user's follow flag.
 */
#pragma once

#include "service/models/ResPagedList.h"
#include "service/models/ResUser.h"

// A page of followed users or followers.
class ResUserCircleList : public ResPagedList<ResUserCircleList, ResUser> {
public:
    static constexpr const char* listKey = "users";
    static constexpr const char* listName = "users";

    const ModelList<ResUser>& users() const { return m_list; }
    ModelList<ResUser>& users() { return m_list; }
    void setUsers(ModelList<ResUser> users) { m_list = std::move(users); }
};
