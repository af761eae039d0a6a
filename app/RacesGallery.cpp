#include "app/RacesGallery.h"

#include "app/GalleryScreen.h"
#include "kit/base/RunLoop.h"
#include "kit/render/ScreenViewer.h"
#include "kit/ui/Screen.h"
#include "races/BeginSoonRaceTableViewCell.h"
#include "races/RaceBroadcastMainViewController.h"
#include "races/RaceTableSectionHeaderView.h"
#include "races/RaceTableViewCell.h"
#include "service/KXConfigManager.h"
#include "service/models/ResLiveBroadcastData.h"
#include "ui/BaseNavigationController.h"
#include "ui/ColorAdditional.h"
#include "ui/alerts/PushNotificationManager.h"

#include <memory>
#include <nlohmann/json.hpp>

namespace {

// A live feed as the service sends it: three leagues, scores, cards, odds lines and time-lines.
constexpr const char* SampleFeed = R"({
  "result": "ok", "mt": "sample",
  "rs": [
    {"id": "1", "status": 67, "ss": "S", "f": 3,
     "host": {"i": "11", "n": "广州恒大"}, "guest": {"i": "12", "n": "上海上港"},
     "league": {"i": "36", "fn": "中超", "jc": 1},
     "rd": {"hg": 2, "gg": 1, "hc": 6, "gc": 3, "hy": 1, "gy": 2, "hr": 0, "gr": 1},
     "sd": {"f": {"hrf": "0.5", "hdx": "2.5", "hcb": "9.5"}},
     "ld": {"f": {"hrf": "0.25", "hdx": "3.5", "hcb": "11"}},
     "events_graph": {"ml": 90, "status": 67, "events": [{"status": 12, "type": "host_goal"}, {"status": 30, "type": "red_card"}, {"status": 44, "type": "guest_goal"}, {"status": 61, "type": "host_goal"}]}},
    {"id": "2", "status": 23, "ss": "F", "f": 0,
     "host": {"i": "21", "n": "北京国安"}, "guest": {"i": "22", "n": "山东鲁能泰山"},
     "league": {"i": "36", "fn": "中超", "jc": 1},
     "rd": {"hg": 0, "gg": 0, "hc": 2, "gc": 1},
     "sd": {"f": {"hrf": "0", "hdx": "2.25", "hcb": "10"}},
     "ld": {"f": {"hrf": "-0.25", "hdx": "2", "hcb": "9.5"}},
     "events_graph": {"ml": 90, "status": 23, "events": []}},
    {"id": "3", "status": 81, "ss": "S", "f": 1,
     "host": {"i": "31", "n": "曼彻斯特联"}, "guest": {"i": "32", "n": "切尔西"},
     "league": {"i": "8", "fn": "英格兰超级联赛", "zc": 1},
     "rd": {"hg": 1, "gg": 3, "hc": 4, "gc": 7, "hy": 3, "gy": 0, "hr": 1, "gr": 0},
     "sd": {"f": {"hrf": "-0.5", "hdx": "3", "hcb": "10.5"}},
     "ld": {"f": {"hrf": "-1", "hdx": "4.5", "hcb": "12"}},
     "events_graph": {"ml": 90, "status": 81, "events": [{"status": 5, "type": "guest_goal"}, {"status": 33, "type": "host_goal"}, {"status": 33, "type": "guest_goal"}, {"status": 70, "type": "missed_penalty"}, {"status": 76, "type": "guest_goal"}]}},
    {"id": "4", "status": 45, "ss": "S", "f": 2,
     "host": {"i": "41", "n": "拜仁慕尼黑"}, "guest": {"i": "42", "n": "多特蒙德"},
     "league": {"i": "9", "fn": "德甲", "bd": 1},
     "rd": {"hg": 1, "gg": 1, "hc": 5, "gc": 5, "hy": 1, "gy": 1},
     "sd": {"f": {"hrf": "1", "hdx": "3.25"}},
     "events_graph": {"ml": 90, "status": 45, "events": [{"status": 18, "type": "host_goal"}, {"status": 40, "type": "guest_goal"}]}},
    {"id": "5", "status": 8, "ss": "F", "f": 0,
     "host": {"i": "51", "n": "皇家马德里"}, "guest": {"i": "52", "n": "巴塞罗那"},
     "league": {"i": "9", "fn": "德甲"},
     "rd": {"hg": 0, "gg": 0}}
  ]
})";

LiveBroadcastViewController::Races sampleRaces()
{
    auto data = ResLiveBroadcastData::initWithDictionary(nlohmann::json::parse(SampleFeed));
    return data && data->races() ? *data->races() : LiveBroadcastViewController::Races {};
}

// The live scores tab on the sample feed; with `goal`, the host of the first match has just scored.
std::shared_ptr<kit::ViewController> liveTab(bool goal, RaceSortOrder sortBy)
{
    KXConfigManager::sharedInstance().setRaceSortBy(sortBy);
    auto tab = std::make_shared<RaceBroadcastMainViewController>();
    tab->view();
    auto list = tab->liveBroadcastViewController()->liveBroadcastViewController();
    list->setSampleRaces(sampleRaces());
    if (goal) {
        // After the window is key: the push manager's banner takes the key window's bounds.
        kit::RunLoop::main().post([weak = std::weak_ptr(list)] {
            auto record = std::make_shared<LiveRaceGoalFlash>();
            record->setTeamId("11");
            record->setRaceId("1");
            record->setGoal(2);
            PushNotificationManager::sharedInstance().addGoalDataWithoutNotification(record);
            if (auto screen = weak.lock())
                screen->dealTableDatasource();
        });
    }
    return std::make_shared<BaseNavigationController>(tab);
}

// Fills a row as the lists do, for the rows page.
void fillRow(RaceTableViewCell& row, const ResRaceLive& race, bool last, bool finished)
{
    row.setIsLastRow(last);
    row.setIsFinished(finished);
    row.setIsLiveRace(!finished);
    row.hostNameLabel()->setText(race.host()->name());
    row.guestNameLabel()->setText(race.guest()->name());
    const auto& score = race.liveScore();
    auto count = [](unsigned long n) { return std::to_string(n); };
    auto card = [](unsigned long n) { return n ? std::to_string(n) : std::string(); };
    row.hostScoreLabel()->setText(count(score ? score->hostGoal() : 0));
    row.guestScoreLabel()->setText(count(score ? score->guestGoal() : 0));
    row.hostCornerLabel()->setText(count(score ? score->hostCorner() : 0));
    row.guestCornerLabel()->setText(count(score ? score->guestCorner() : 0));
    row.hostYellowCardLabel()->setText(card(score ? score->hostYellowCard() : 0));
    row.guestYellowCardLabel()->setText(card(score ? score->guestYellowCard() : 0));
    row.hostRedCardLabel()->setText(card(score ? score->hostRedCard() : 0));
    row.guestRedCardLabel()->setText(card(score ? score->guestRedCard() : 0));
    row.statusLabel()->setText(finished ? std::string("全") : race.status().value_or(""));
    row.statusLabel()->setTextColor(finished ? ColorAdditional::tableCellTextGrayColor() : ColorAdditional::textRedColor());
    row.setFocusRate(race.focus());
    row.setEventsGraph(race.eventsGraph());
    row.startPanKouLabel()->setText(RaceTableViewCell::panKouLine("start_pankou", race.raceStart().get()));
    row.livePanKouLabel()->setText(RaceTableViewCell::panKouLine("live_pankou", race.livePankou().get()));
    row.livePanKouLabel()->setTextColor(ColorAdditional::textGreenColor());
    row.startTimeLabel()->setText("2026/12/14 20:00");
}

void buildRows(GalleryScreen& screen)
{
    screen.view()->setBackgroundColor(kit::Color::colorWithHexRGB("0B5E46"));
    const double width = kit::Screen::mainScreen().bounds().width();
    auto races = sampleRaces();
    double y = 8;
    auto addHeader = [&](const std::string& text) {
        auto header = std::make_shared<RaceTableSectionHeaderView>(kit::Rect { 0, y, width, RaceTableSectionHeaderView::HeaderHeight });
        header->leagueNameLabel()->setText(text);
        screen.view()->addSubview(header);
        y += RaceTableSectionHeaderView::HeaderHeight;
    };
    auto addRow = [&](std::shared_ptr<RaceTableViewCell> row) {
        row->setFrame({ 0, y, width, RaceTableViewCell::RowHeight });
        screen.view()->addSubview(row);
        y += RaceTableViewCell::RowHeight;
    };
    addHeader("中超");
    for (size_t i = 0; i < 2 && i < races.size(); ++i) {
        auto row = std::make_shared<RaceTableViewCell>(kit::TableViewCellStyle::Default, "row");
        fillRow(*row, *races[i], i == 1, false);
        if (i == 0)
            row->addFavButton()->setSelected(true);
        addRow(row);
    }
    y += 7.5;
    addHeader("英格兰超级联赛 · 已结束");
    if (races.size() > 2) {
        auto row = std::make_shared<RaceTableViewCell>(kit::TableViewCellStyle::Default, "row");
        fillRow(*row, *races[2], true, true);
        addRow(row);
    }
    y += 7.5;
    addHeader("德甲 · 未开赛");
    if (races.size() > 4) {
        auto row = std::make_shared<BeginSoonRaceTableViewCell>(kit::TableViewCellStyle::Default, "soon");
        fillRow(*row, *races[4], true, false);
        row->setIsLiveRace(false);
        row->setEventsGraph(nullptr);
        row->statusLabel()->setText("未");
        row->statusLabel()->setTextColor(ColorAdditional::textGreenColor());
        row->startTimeLabel()->setTextColor(ColorAdditional::textGreenColor());
        addRow(row);
    }
}

}

void RacesGallery::addTo(kit::ScreenViewer& viewer)
{
    viewer.addScreen("races.live", [] { return liveTab(false, RaceSortOrder::ByLeague); });
    viewer.addScreen("races.live.goal", [] { return liveTab(true, RaceSortOrder::ByLeague); });
    viewer.addScreen("races.live.flat", [] { return liveTab(false, RaceSortOrder::ByTime); });
    viewer.addScreen("races.rows", [] { return std::make_shared<BaseNavigationController>(std::make_shared<GalleryScreen>("比赛行", buildRows)); });
}
