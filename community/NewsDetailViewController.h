#pragma once

#include "ui/BaseHudViewController.h"

#include <memory>

namespace kit {
class GestureRecognizer;
}
class NewsCommentsViewController;
class NewsDetailView;
class ResNews;

// A news post with its comments: the post's comment list (NewsCommentsViewController, a child
// screen) over the comment bar. A tap on the bar opens the news comment editor for a new comment,
// behind the login and bound-mobile gates. The opener sets the post and pushes it; the post is drawn
// as it was handed in and never reloaded. Main thread.
class NewsDetailViewController : public BaseHudViewController {
public:
    NewsDetailViewController();
    ~NewsDetailViewController() override;

    const std::shared_ptr<ResNews>& news() const { return m_news; }
    // The post shown; set before the view loads.
    void setNews(std::shared_ptr<ResNews> news) { m_news = std::move(news); }
    const std::shared_ptr<NewsCommentsViewController>& newsCommentsViewController() const { return m_newsCommentsViewController; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void didPostCommentClick(kit::GestureRecognizer*);

private:
    friend class NewsDetailViewControllerTestApi;

    NewsDetailView& detailView();

    std::shared_ptr<ResNews> m_news;
    std::shared_ptr<NewsCommentsViewController> m_newsCommentsViewController;
};
