#pragma once

#include "service/models/ResNewsComment.h"
#include "service/models/ResPagedList.h"

// A page of comments on a news post. Unlike the other lists, a page without comments has an empty
// list, never none.
class ResNewsCommentsList : public ResPagedList<ResNewsCommentsList, ResNewsComment> {
public:
    static constexpr const char* listKey = "comments";
    static constexpr const char* listName = "comments";

    const ModelList<ResNewsComment>& comments() const { return m_list; }
    ModelList<ResNewsComment>& comments() { return m_list; }
    void setComments(ModelList<ResNewsComment> comments) { m_list = std::move(comments); }

protected:
    void readDictionary(const kit::JsonValue&) override;
};
