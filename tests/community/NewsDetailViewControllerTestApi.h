#pragma once

#include "community/NewsDetailView.h"
#include "community/NewsDetailViewController.h"

// What the tests reach of the post's detail: its view (the comment bar and the list's place).
class NewsDetailViewControllerTestApi {
public:
    explicit NewsDetailViewControllerTestApi(NewsDetailViewController& screen)
        : m_screen(screen)
    {
    }

    NewsDetailView& detailView() const { return m_screen.detailView(); }

private:
    NewsDetailViewController& m_screen;
};
