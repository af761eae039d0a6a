#pragma once

#include "service/models/ResNews.h"
#include "service/models/ResPageData.h"

// A page of news posts.
class ResNewsList : public ResponseModel<ResNewsList, ResPageData> {
public:
    const ModelList<ResNews>& news() const { return m_news; }
    ModelList<ResNews>& news() { return m_news; }
    void setNews(ModelList<ResNews> news) { m_news = std::move(news); }

protected:
    void readDictionary(const kit::Json&) override;
    void describe(ModelDescription&) const override;

    ModelList<ResNews> m_news;
};
