/*
 * Joins a comment list and a comment bar into one screen and keeps the match and the host for
 * both. The setters may run before or after the view loads: each stores its value first and passes
 * it on only if the list exists, and viewDidLoad hands over the stored values once it has made the
 * list. The stored match also goes to the editor that a tap on the bar opens.
 */
#include "community/RaceCommentsContentViewController.h"

#include "community/PostCommentsView.h"
#include "community/PostRaceCommentViewController.h"
#include "community/RaceCommentsViewController.h"
#include "kit/ui/MemberAction.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TapGestureRecognizer.h"
#include "service/models/ResRaceDetailData.h"
#include "ui/AccountGates.h"
#include "ui/ColorAdditional.h"

RaceCommentsContentViewController::RaceCommentsContentViewController() = default;

RaceCommentsContentViewController::~RaceCommentsContentViewController() = default;

void RaceCommentsContentViewController::setRaceDetailData(std::shared_ptr<ResRaceDetailData> raceDetailData)
{
    m_raceDetailData = std::move(raceDetailData);
    if (m_raceCommentsViewController)
        m_raceCommentsViewController->setRaceDetailData(m_raceDetailData);
}

void RaceCommentsContentViewController::setRaceDetailViewController(std::weak_ptr<RaceDetailTabHost> host)
{
    m_raceDetailViewController = std::move(host);
    if (m_raceCommentsViewController)
        m_raceCommentsViewController->setRaceDetailViewController(m_raceDetailViewController);
}

void RaceCommentsContentViewController::viewDidLoad()
{
    BaseHudViewController::viewDidLoad();
    view()->setBackgroundColor(ColorAdditional::backgroundGrayColor());

    m_postCommentsView = std::make_shared<PostCommentsView>();
    view()->addSubview(m_postCommentsView);
    auto tap = std::make_shared<kit::TapGestureRecognizer>();
    tap->addTarget(sharedAs<RaceCommentsContentViewController>(), KIT_ACTION(&RaceCommentsContentViewController::didPostCommentClick));
    m_postCommentsView->contentView()->addGestureRecognizer(tap);
    m_postCommentsView->contentView()->setUserInteractionEnabled(true);

    m_raceCommentsViewController = std::make_shared<RaceCommentsViewController>(kit::TableViewStyle::Plain);
    addChildViewController(m_raceCommentsViewController);
    // Match and host are set before the list's view is asked for below: the list's viewDidLoad
    // starts its page 1 request, which takes the race id from this match.
    m_raceCommentsViewController->setRaceDetailData(m_raceDetailData);
    m_raceCommentsViewController->setRaceDetailViewController(m_raceDetailViewController);
    view()->addSubview(m_raceCommentsViewController->view());
}

void RaceCommentsContentViewController::viewDidLayoutSubviews()
{
    BaseHudViewController::viewDidLayoutSubviews();
    const auto size = view()->bounds().size;
    m_postCommentsView->setFrame({ 0, size.height - BarHeight, size.width, BarHeight });
    // The list gets what the bar leaves: in a view 600 high it covers 0 to 550 and the bar 550 to
    // 600, so the last row is not hidden behind the bar.
    m_raceCommentsViewController->view()->setFrame({ 0, 0, size.width, size.height - BarHeight });
}

void RaceCommentsContentViewController::didPostCommentClick(kit::GestureRecognizer*)
{
    auto* navigation = navigationController();
    // Without a navigation controller, or when the gate answers false, the tap ends here and no
    // editor is made.
    if (!navigation || !AccountGates::boundMobileGate(*navigation))
        return;
    auto editor = std::make_shared<PostRaceCommentViewController>();
    editor->setRace(m_raceDetailData);
    navigation->pushViewController(editor, true);
}
