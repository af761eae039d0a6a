/*
 * Fetches the comments on one news post in pages, with the post's id read when the parameters are
 * built.
 */
#pragma once

#include "service/models/ResNewsCommentsList.h"
#include "service/requests/ModelRequestion.h"
#include "service/requests/ReqPageData.h"

// The comments on a news post.
class ReqNewsComments : public ModelRequestion<ReqPageData, ResNewsCommentsList> {
public:
    // ReqPostNewsComment has the same operation name but derives from the POST base.
    std::optional<std::string> method() const override { return "dongtai/comment"; }
    ParamDictionary parameters() const override;

    const std::optional<std::string>& newsId() const { return m_newsId; }
    void setNewsId(std::optional<std::string> newsId) { m_newsId = std::move(newsId); }

private:
    std::optional<std::string> m_newsId;
};
