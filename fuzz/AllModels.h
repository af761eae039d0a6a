#pragma once

// Decodes bytes as an answer of the service, through the request base, and builds every model and
// list type of the data model from the answer object, using what each offers beyond its fields
// (printable form, equality, computed values). The fuzz target runs it on generated input; a test
// runs it on the inputs that once failed and on the fixtures.

#include "kit/net/HttpResponse.h"
#include "service/BaseGetRequestion.h"
#include "service/models/OddsLineText.h"
#include "service/models/ResCanChargeRecommend.h"
#include "service/models/ResCountryData.h"
#include "service/models/ResDiaryData.h"
#include "service/models/ResEventLive.h"
#include "service/models/ResHotRacesList.h"
#include "service/models/ResLeagueLive.h"
#include "service/models/ResLeaguesData.h"
#include "service/models/ResLiveBroadcastData.h"
#include "service/models/ResMyFavedList.h"
#include "service/models/ResNewsComment.h"
#include "service/models/ResNewsCommentsList.h"
#include "service/models/ResNewsList.h"
#include "service/models/ResNotificationMessageList.h"
#include "service/models/ResPanKouLive.h"
#include "service/models/ResProfilePhoto.h"
#include "service/models/ResQianDao.h"
#include "service/models/ResRaceComment.h"
#include "service/models/ResRaceCommentsList.h"
#include "service/models/ResRaceDetailData.h"
#include "service/models/ResRaceRecommendListData.h"
#include "service/models/ResRacesData.h"
#include "service/models/ResRankRateUser.h"
#include "service/models/ResRecommendBuyData.h"
#include "service/models/ResScoreLive.h"
#include "service/models/ResSubmitRecommend.h"
#include "service/models/ResTeamLive.h"
#include "service/models/ResTeamsData.h"
#include "service/models/ResUserCircleList.h"
#include "service/models/ResUserTransactionList.h"
#include "service/models/ResWealthList.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace fuzzing {

inline void exercise(const BaseResponse&) { }

inline void exercise(const ResTeam& team)
{
    // The id must stay within one path segment.
    if (auto path = team.logoPath()) {
        std::string_view text = *path;
        if (!text.starts_with("team/b/") || !text.ends_with(".png") || text.size() < 12
            || text.substr(7, text.size() - 11).find_first_of("/?#") != std::string_view::npos)
            std::abort();
    }
}

inline void exercise(const ResRace& race)
{
    if (race.raceStatus() < ResRace::NotBegun || race.raceStatus() > ResRace::Finished)
        std::abort();
    for (auto* team : { race.host().get(), race.guest().get() }) {
        if (team)
            exercise(*team);
    }
    if (auto& odds = race.raceStart()) {
        handleBetData(odds->rangFenHandicapOriginal().value_or(""), true);
        handleBetData(odds->daxiaoHandicapOriginal().value_or(""));
    }
}

inline void exercise(const ResRecommendDetail& tip)
{
    tip.getYazhuContent();
    if (tip.race())
        exercise(*tip.race());
}

template<typename T>
void exercise(const ModelList<T>& list)
{
    if (list) {
        for (auto& element : *list)
            exercise(*element);
    }
}

inline void exercise(const ResRacesData& page)
{
    exercise(page.races());
}
inline void exercise(const ResLiveBroadcastData& feed)
{
    exercise(feed.races());
    exercise(feed.finishedRaces());
}
inline void exercise(const ResRaceRecommendListData& page)
{
    exercise(page.recommends());
}

// Builds one class twice from the answer; both builds must print and compare alike.
template<typename Model>
void build(const kit::JsonValue& answer)
{
    auto first = Model::initWithDictionary(answer);
    auto second = Model::initWithDictionary(answer);
    if (!first != !second)
        std::abort();
    if (!first)
        return;
    if (!(*first == *second) || first->description() != second->description())
        std::abort();
    exercise(*first);
}

template<typename... Models>
void buildEach(const kit::JsonValue& answer)
{
    (build<Models>(answer), ...);
}

inline void buildAllModels(const kit::JsonValue& answer)
{
    // The answers of the operations...
    buildEach<ResRacesData, ResDiaryData, ResMyFavedList, ResTeamsData, ResCountryData, ResLeaguesData, ResHotRacesList,
        ResLiveBroadcastData, ResRaceDetailData, ResRaceCommentsList, ResNewsCommentsList, ResNewsList, ResUserCircleList,
        ResRankList, ResWealthList, ResRaceRecommendListData, ResRecommendBuyData, ResNotificationMessageList, ResUserTransactionList,
        ResQianDao, ResProfilePhoto>(answer);
    // ...and every class read directly from the answer object, as models nest them.
    buildEach<ResRace, ResRaceLive, ResTeam, ResTeamLive, ResLeague, ResLeagueLive, ResCountry, ResScore, ResScoreLive,
        ResEvent, ResEventLive, ResEventsGraph, ResPanKou, ResPanKouLive, ResPanKouData, ResRangPanKouData,
        ResDaXiaoPanKouData, ResWinLosePanKouData, ResCornerPanKouData, ResAttack, ResHistoryAttack, ResAttackLive,
        ResRaceAnalysis, ResRaceAnalysisLive, ResTagRate, ResRecommendDetail, ResUser, ResRankRateUser, ResNews, ResPicture,
        ResRaceComment, ResNewsComment, ResNotificationMessage, ResTransaction, ResExProduct, ResKuaiDi,
        ResSubmitRecommend, ResCanChargeRecommend>(answer);
}

// The request base as the fuzz target drives it: its answer check as in the app, except that an
// "INVALID_TOKEN" answer queues no end of the session (nothing runs the main loop here, so queued
// work would only pile up).
class FuzzedRequestion final : public BaseGetRequestion {
public:
    void sessionTerminate(const kit::Error&) const override { }
};

inline void decodeAndBuildAllModels(const uint8_t* data, size_t size)
{
    static const kit::HttpResponse response = [] {
        kit::HttpResponse answer;
        answer.statusCode = 200;
        answer.headers.set("Content-Type", std::string("application/json"));
        return answer;
    }();
    auto request = std::make_shared<FuzzedRequestion>();
    auto answer = request->answerForResponse(response, kit::Bytes(data, data + size));
    if (answer)
        buildAllModels(answer.value().root());
}

}
