/*
 * Gives the paged list of match comments its key and name, and typed access to the entries the
 * base holds in m_list.
 */
#pragma once

#include "service/models/ResPagedList.h"
#include "service/models/ResRaceComment.h"

// A page of comments on a match.
class ResRaceCommentsList : public ResPagedList<ResRaceCommentsList, ResRaceComment> {
public:
    static constexpr const char* listKey = "comments";
    static constexpr const char* listName = "comments";

    const ModelList<ResRaceComment>& comments() const { return m_list; }
    ModelList<ResRaceComment>& comments() { return m_list; }
    void setComments(ModelList<ResRaceComment> comments) { m_list = std::move(comments); }
};
