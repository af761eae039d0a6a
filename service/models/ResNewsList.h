/*
 * Binds the generic paged list to news posts: the base finds the array by listKey and prints it by
 * listName, which differ here.
 */
#pragma once

#include "service/models/ResNews.h"
#include "service/models/ResPagedList.h"

// A page of news posts.
class ResNewsList : public ResPagedList<ResNewsList, ResNews> {
public:
    static constexpr const char* listKey = "dongtai";
    static constexpr const char* listName = "news";

    const ModelList<ResNews>& news() const { return m_list; }
    ModelList<ResNews>& news() { return m_list; }
    void setNews(ModelList<ResNews> news) { m_list = std::move(news); }
};
