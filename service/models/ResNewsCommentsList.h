#pragma once

#include "service/models/ResNewsComment.h"
#include "service/models/ResPageData.h"

// A page of comments on a news post. Unlike the other lists, a page without comments has an empty
// list, never none.
class ResNewsCommentsList : public ResponseModel<ResNewsCommentsList, ResPageData> {
public:
    const ModelList<ResNewsComment>& comments() const { return m_comments; }
    ModelList<ResNewsComment>& comments() { return m_comments; }
    void setComments(ModelList<ResNewsComment> comments) { m_comments = std::move(comments); }

protected:
    void readDictionary(const kit::Json&) override;
    void describe(ModelDescription&) const override;

    ModelList<ResNewsComment> m_comments;
};
