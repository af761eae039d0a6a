/*
 * Embeds the comment list's view in the detail view's content area and turns a tap on the bar into
 * a pushed editor. The post is handed to the list once, while the view loads, and to the editor at
 * the tap, so it has to be set before the view is first asked for.
 */
#include "community/NewsDetailViewController.h"

#include "community/NewsCommentsViewController.h"
#include "community/NewsDetailView.h"
#include "community/PostCommentsView.h"
#include "community/PostNewsCommentViewController.h"
#include "kit/base/Localization.h"
#include "kit/ui/MemberAction.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TapGestureRecognizer.h"
#include "ui/AccountGates.h"

namespace {

constexpr const char* NewsDetailTitleKey = "news_detail";

}

NewsDetailViewController::NewsDetailViewController() = default;

NewsDetailViewController::~NewsDetailViewController() = default;

void NewsDetailViewController::loadView()
{
    setView(std::make_shared<NewsDetailView>());
}

// The cast is unchecked: it relies on loadView having installed a NewsDetailView as the root view.
NewsDetailView& NewsDetailViewController::detailView()
{
    return static_cast<NewsDetailView&>(*view());
}

void NewsDetailViewController::viewDidLoad()
{
    BaseHudViewController::viewDidLoad();
    setTitle(kit::localizedString(NewsDetailTitleKey));

    auto& content = detailView();
    m_newsCommentsViewController = std::make_shared<NewsCommentsViewController>(kit::TableViewStyle::Plain);
    // The list gets its post before its view is first asked for below.
    m_newsCommentsViewController->setNews(m_news);
    addChildViewController(m_newsCommentsViewController);
    m_newsCommentsViewController->view()->setFrame(content.contentView()->bounds());
    content.contentView()->addSubview(m_newsCommentsViewController->view());

    auto tap = std::make_shared<kit::TapGestureRecognizer>();
    tap->addTarget(sharedAs<NewsDetailViewController>(), KIT_ACTION(&NewsDetailViewController::didPostCommentClick));
    const auto& bar = content.postCommentsView()->contentView();
    bar->addGestureRecognizer(tap);
    bar->setUserInteractionEnabled(true);
}

void NewsDetailViewController::viewWillAppear(bool animated)
{
    BaseHudViewController::viewWillAppear(animated);
    if (auto* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
}

void NewsDetailViewController::viewDidLayoutSubviews()
{
    BaseHudViewController::viewDidLayoutSubviews();
    // NewsDetailView sizes the content area but not what was put inside it, so the list's view is
    // fitted to it again after each layout.
    m_newsCommentsViewController->view()->setFrame(detailView().contentView()->bounds());
}

void NewsDetailViewController::didPostCommentClick(kit::GestureRecognizer*)
{
    auto* navigation = navigationController();
    // The gate needs the navigation controller, so that is checked first. If the gate answers
    // false, the tap ends here and no editor is pushed.
    if (!navigation || !AccountGates::boundMobileGate(*navigation))
        return;
    auto editor = std::make_shared<PostNewsCommentViewController>();
    editor->setNews(m_news);
    navigation->pushViewController(editor, true);
}
