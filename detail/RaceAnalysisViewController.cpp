/*
 * Shows a match's analysis as a single table row, or one of two placeholders over an empty table.
 * setRaceDetailData stores the record, updatePageData copies its parts into the blocks, and
 * shown() decides from the record alone what is visible. The table's section count asks the same
 * shown(), so row and placeholders agree. One analysis view lives as long as the controller and is
 * moved into the cell the table hands out. The locked placeholder's button starts the purchase,
 * and scroll events are passed on to the host.
 */
#include "detail/RaceAnalysisViewController.h"

#include "detail/RaceDetailTabEmptyView.h"
#include "kit/base/Localization.h"
#include "kit/ui/MemberAction.h"
#include "kit/ui/Screen.h"
#include "kit/ui/TableView.h"
#include "service/requests/ReqRaceBuyAnalysis.h"
#include "ui/AccountGates.h"
#include "ui/ColorAdditional.h"

#include <algorithm>

namespace {

constexpr const char* CellIdentifier = "RaceAnalysisTableViewCellReuseIdentifier";
constexpr const char* PageName = "race_detail_analysis";
constexpr const char* EmptyImage = "race_analysis_empty";
constexpr size_t LatestCount = 5;

// The match's own host id comes first, then the id inside its host team; with neither the result
// is empty.
std::optional<std::string> hostIdOf(const ResRace& race)
{
    if (auto id = race.hostId())
        return id;
    return race.host() ? race.host()->id() : std::nullopt;
}

}

RaceAnalysisViewController::RaceAnalysisViewController()
    : BaseTableViewController(kit::TableViewStyle::Plain)
{
}

std::vector<std::string> RaceAnalysisViewController::getLatestFiveRaceResult(const ModelList<ResRace>& races, const std::optional<std::string>& teamId)
{
    std::vector<std::string> words;
    if (!races)
        return words;
    // The limit counts matches, not words: if one of the first five has no full-time score, four
    // words come back and the sixth match is not used instead.
    const size_t count = std::min(races->size(), LatestCount);
    for (size_t i = 0; i < count; ++i) {
        const auto& race = (*races)[i];
        // Without a full-time score the result is not known: no word, rather than a draw.
        if (!race || !race->raceEnd())
            continue;
        const auto& end = *race->raceEnd();
        // Two empty optionals compare equal, so teamId is tested first; otherwise a missing id
        // would match a match without a host id. A team that is not the host is read as the guest,
        // so a 2:1 gives "race_win" for the host's id and "race_defeated" for the other team's.
        const bool teamIsHost = teamId && hostIdOf(*race) == teamId;
        if (end.hostGoal() > end.guestGoal())
            words.push_back(kit::localizedString(teamIsHost ? "race_win" : "race_defeated"));
        else if (end.hostGoal() == end.guestGoal())
            words.push_back(kit::localizedString("race_ping"));
        else
            words.push_back(kit::localizedString(teamIsHost ? "race_defeated" : "race_win"));
    }
    return words;
}

void RaceAnalysisViewController::setRaceDetailData(std::shared_ptr<ResRaceDetailData> raceDetailData)
{
    // Stored before the view is loaded, because viewDidLoad ends in updatePageData, which reads
    // the record. The early return below then avoids filling the page twice.
    m_raceDetailData = std::move(raceDetailData);
    if (!isViewLoaded()) {
        view(); // its loading fills the analysis
        return;
    }
    updatePageData();
}

void RaceAnalysisViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setAnalyticsPageName(kit::localizedString(PageName));
    view()->setBackgroundColor(ColorAdditional::backgroundGrayColor());
    auto& table = tableView();
    table.registerClass<kit::TableViewCell>(CellIdentifier);
    table.setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);

    // Both placeholders start hidden and are switched only by updatePageData.
    m_emptyView = std::make_shared<RaceDetailTabEmptyView>(EmptyImage, "race_no_analysis");
    m_emptyView->setHidden(true);
    table.addSubview(m_emptyView);

    m_lockedView = std::make_shared<AnalysisEmptyView>();
    m_lockedView->buyRaceButton().addTarget(sharedAs<RaceAnalysisViewController>(), KIT_ACTION(&RaceAnalysisViewController::didBuyRaceButtonClick),
        kit::ControlEventTouchUpInside);
    m_lockedView->setHidden(true);
    table.addSubview(m_lockedView);

    // Comes last because it needs both placeholders to exist. A record stored before the loading
    // is shown from here.
    updatePageData();
}

// The order of the tests is the rule: a match with too little history is reported as such before
// the lock is looked at, so it never offers the purchase.
RaceAnalysisViewController::Shown RaceAnalysisViewController::shown() const
{
    if (!m_raceDetailData)
        return Shown::Nothing;
    if (!m_raceDetailData->haveEnoughHistory())
        return Shown::MissingHistory;
    if (!m_raceDetailData->canReviewAnalysis())
        return Shown::Locked;
    return Shown::Analysis;
}

void RaceAnalysisViewController::updatePageData()
{
    // Without a record the blocks keep what they had, and the Nothing state below hides the
    // analysis and both placeholders.
    if (m_raceDetailData) {
        const auto& detail = *m_raceDetailData;
        auto& basic = m_analysisView->basicView();
        auto& forecast = m_analysisView->dataView();
        // The team's own id is preferred, and the record's id field is used only when the team
        // object is missing.
        basic.latestRaceResultView().setHostLatestResult(getLatestFiveRaceResult(detail.hostHistory(), detail.host() ? detail.host()->id() : detail.hostId()));
        basic.latestRaceResultView().setGuestLatestResult(getLatestFiveRaceResult(detail.guestHistory(), detail.guest() ? detail.guest()->id() : detail.guestId()));
        // During a live match the current score is shown; in every other status the full-time one.
        forecast.liveAnalysisView().setLiveScore(detail.raceStatus() == ResRace::Live ? detail.liveScore() : detail.raceEnd());
        forecast.startAnalysisView().setHalfScore(detail.raceHalf());
        forecast.startAnalysisView().setEndScore(detail.raceEnd());
        forecast.liveAnalysisView().setStatusString(detail.status());
        forecast.liveAnalysisView().setLiveAnalysis(detail.liveAnalysis());
        forecast.setHasLiveAnalysis(detail.hasLiveAnalysis());
        forecast.startAnalysisView().setStartAnalysis(detail.startAnalysis());
        basic.historyAttackDataView().setAttackData(detail.historyAttackData());
        basic.setHasHistoryAttack(detail.historyAttackData() != nullptr);
        basic.focusRateHistoryView().setTagRate(detail.tagRate());
        m_analysisView->panView().setRaceDetailData(m_raceDetailData);
    }
    const Shown state = shown();
    m_analysisView->setHidden(state != Shown::Analysis);
    // The placeholders are made in viewDidLoad, so they are still null if the page is updated
    // earlier.
    if (m_emptyView)
        m_emptyView->setHidden(state != Shown::MissingHistory);
    if (m_lockedView) {
        m_lockedView->setHidden(state != Shown::Locked);
        m_lockedView->setNeedsLayout();
    }
    m_analysisView->setNeedsLayout();
    // The check keeps this method from loading the view itself. The reload comes after the blocks
    // are filled, as the row's height is taken from their content.
    if (isViewLoaded()) {
        view()->setNeedsLayout();
        tableView().reloadData();
    }
}

void RaceAnalysisViewController::viewDidLayoutSubviews()
{
    BaseTableViewController::viewDidLayoutSubviews();
    auto& table = tableView();
    const double width = kit::Screen::mainScreen().bounds().width();
    // At least as high as the table, so a short analysis still covers it: 300 in a table of 500
    // becomes 500, while 610 stays 610. Once the row is built, cellForRowAtIndexPath sets the
    // frame from the cell instead.
    m_analysisView->setFrame({ 0, 0, width, std::max(table.bounds().height(), m_analysisView->getViewHeight()) });
    m_analysisView->setNeedsLayout();
    // The cast gives both pointers one type for the list; a null placeholder stays null and is
    // skipped.
    for (const auto& placeholder : { m_emptyView, std::static_pointer_cast<DataEmptyView>(m_lockedView) }) {
        if (placeholder) {
            placeholder->setFrame(table.bounds());
            placeholder->setNeedsLayout();
        }
    }
}

long RaceAnalysisViewController::numberOfSectionsInTableView(kit::TableView&)
{
    // No section in the other states, which leaves the table empty beneath the placeholder. The
    // fixed row count of 1 relies on this.
    return shown() == Shown::Analysis ? 1 : 0;
}

long RaceAnalysisViewController::numberOfRowsInSection(kit::TableView&, long)
{
    return 1;
}

double RaceAnalysisViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return m_analysisView->getViewHeight();
}

std::shared_ptr<kit::TableViewCell> RaceAnalysisViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier(CellIdentifier, indexPath);
    if (!cell)
        cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Subtitle, CellIdentifier);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    auto* content = cell->contentView();
    // The one analysis view moves to whichever cell the table returns, and is added again only
    // when it sits elsewhere.
    if (m_analysisView->superview() != content)
        content->addSubview(m_analysisView);
    m_analysisView->setFrame(content->bounds());
    content->setNeedsLayout();
    m_analysisView->setNeedsLayout();
    return cell;
}

void RaceAnalysisViewController::didBuyRaceButtonClick(kit::Control*)
{
    // The login gate runs first, so a user who does not pass it gets no further. The record is
    // tested here because buyAnalysis dereferences it without a check.
    if (!AccountGates::loginGate() || !m_raceDetailData)
        return;
    buyAnalysis();
}

void RaceAnalysisViewController::buyAnalysis()
{
    auto request = std::make_shared<ReqRaceBuyAnalysis>();
    request->setRaceId(m_raceDetailData->id());
    // The callbacks hold the screen weakly: a pending purchase does not keep it alive, and an
    // answer that arrives after it is gone touches no view.
    std::weak_ptr<RaceAnalysisViewController> weakSelf = sharedAs<RaceAnalysisViewController>();
    auto operation = request->request(
        [weakSelf](const std::shared_ptr<kit::HttpOperation>&, const std::shared_ptr<ResRaceBuyAnalysis>& answer) {
            // An analysis opened has set the balance and had the detail reload already
            // (ReqRaceBuyAnalysis), also when the screen is gone.
            auto screen = weakSelf.lock();
            if (!screen)
                return;
            // A missing answer and one that does not open the analysis are both reported as a
            // failed purchase. On success only the HUD is closed here; the page itself changes
            // when a new record reaches setRaceDetailData.
            if (!answer || !answer->canView())
                screen->sharedHudWithErrorText(kit::localizedString("buy_failed"), [] {});
            else
                screen->hideHud();
        },
        [weakSelf](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) {
            if (auto screen = weakSelf.lock())
                screen->sharedHudWithError(outcome, [] {});
        });
    sharedHudWithOperation(operation);
}

void RaceAnalysisViewController::scrollViewWillBeginDragging(kit::ScrollView& scrollView)
{
    // The table's drag and scroll callbacks go unchanged to the host, which can then follow this
    // tab's scrolling.
    m_raceDetailViewController.scrollViewWillBeginDragging(scrollView);
}

void RaceAnalysisViewController::scrollViewDidScroll(kit::ScrollView& scrollView)
{
    m_raceDetailViewController.scrollViewDidScroll(scrollView);
}

void RaceAnalysisViewController::scrollViewDidEndDragging(kit::ScrollView& scrollView, bool decelerate)
{
    m_raceDetailViewController.scrollViewDidEndDragging(scrollView, decelerate);
}
