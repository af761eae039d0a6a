#pragma once

#include "service/models/ResPageData.h"
#include "service/models/ResRaceComment.h"

// A page of comments on a match.
class ResRaceCommentsList : public ResponseModel<ResRaceCommentsList, ResPageData> {
public:
    const ModelList<ResRaceComment>& comments() const { return m_comments; }
    ModelList<ResRaceComment>& comments() { return m_comments; }
    void setComments(ModelList<ResRaceComment> comments) { m_comments = std::move(comments); }

protected:
    void readDictionary(const kit::Json&) override;
    void describe(ModelDescription&) const override;

    ModelList<ResRaceComment> m_comments;
};
