/*
 * Extends a match with what its detail screen needs, each part kept in its own field and read from
 * the answer by readDictionary(). The ways to build one all end in the pointer form of
 * initWithDictionary(), except for a literal nullptr, which gives none at once. Callers must
 * therefore expect a null result. The parts held by pointer may be null as well, each
 * independently of the others.
 */
#pragma once

#include "service/models/ResAttack.h"
#include "service/models/ResHistoryAttack.h"
#include "service/models/ResPanKou.h"
#include "service/models/ResPanKouData.h"
#include "service/models/ResRace.h"
#include "service/models/ResRaceAnalysis.h"
#include "service/models/ResRaceAnalysisLive.h"
#include "service/models/ResTagRate.h"

// The match detail answer: the match read from the answer's "race" object, with its statistics,
// expectations, odds history and recent matches read from the answer's top level. An answer without
// a "race" object gives no detail.
class ResRaceDetailData : public ResponseModel<ResRaceDetailData, ResRace> {
public:
    // Null for a null answer too. Declaring this name hides the base's overloads of it, which is
    // why the other forms are declared again below.
    static std::shared_ptr<ResRaceDetailData> initWithDictionary(const kit::JsonValue* answer);
    static std::shared_ptr<ResRaceDetailData> initWithDictionary(const kit::JsonValue& answer) { return initWithDictionary(&answer); }
    // A literal nullptr matches this overload exactly, ahead of the pointer form.
    static std::shared_ptr<ResRaceDetailData> initWithDictionary(std::nullptr_t) { return nullptr; }
    static std::shared_ptr<ResRaceDetailData> initWithDictionary(const kit::Json& answer)
    {
        // The document lives only until the return, so a field added to this model must not keep a
        // pointer or view into it.
        auto document = kit::JsonDocument::fromJson(answer);
        return initWithDictionary(&document.root());
    }

    // The short state code, such as "F" (first half).
    const std::optional<std::string>& statusString() const { return m_statusString; }
    // Separate from status(): setting this code does not change what raceStatus() gives.
    void setStatusString(std::optional<std::string> statusString) { m_statusString = std::move(statusString); }
    // Null until read or set, like the other parts held by pointer, so test it before use.
    const std::shared_ptr<ResAttack>& currentAttackData() const { return m_currentAttackData; }
    void setCurrentAttackData(std::shared_ptr<ResAttack> currentAttackData) { m_currentAttackData = std::move(currentAttackData); }
    const std::shared_ptr<ResHistoryAttack>& historyAttackData() const { return m_historyAttackData; }
    void setHistoryAttackData(std::shared_ptr<ResHistoryAttack> historyAttackData) { m_historyAttackData = std::move(historyAttackData); }
    const std::shared_ptr<ResPanKouData>& panKouData() const { return m_panKouData; }
    void setPanKouData(std::shared_ptr<ResPanKouData> panKouData) { m_panKouData = std::move(panKouData); }
    // Read from its own flag, "has_realtime", and not worked out from liveAnalysis(), which can be
    // null even when this is true.
    bool hasLiveAnalysis() const { return m_hasLiveAnalysis; }
    void setHasLiveAnalysis(bool hasLiveAnalysis) { m_hasLiveAnalysis = hasLiveAnalysis; }
    // Whether the user may see the analysis.
    bool canReviewAnalysis() const { return m_canReviewAnalysis; }
    void setCanReviewAnalysis(bool canReviewAnalysis) { m_canReviewAnalysis = canReviewAnalysis; }
    const std::shared_ptr<ResRaceAnalysis>& startAnalysis() const { return m_startAnalysis; }
    void setStartAnalysis(std::shared_ptr<ResRaceAnalysis> startAnalysis) { m_startAnalysis = std::move(startAnalysis); }
    const std::shared_ptr<ResRaceAnalysisLive>& liveAnalysis() const { return m_liveAnalysis; }
    void setLiveAnalysis(std::shared_ptr<ResRaceAnalysisLive> liveAnalysis) { m_liveAnalysis = std::move(liveAnalysis); }
    // The entries are plain ResRace rows, without statistics or histories of their own.
    const ModelList<ResRace>& hostHistory() const { return m_hostHistory; }
    // Hands out the list itself, so a change through the reference changes this detail.
    ModelList<ResRace>& hostHistory() { return m_hostHistory; }
    void setHostHistory(ModelList<ResRace> hostHistory) { m_hostHistory = std::move(hostHistory); }
    const ModelList<ResRace>& guestHistory() const { return m_guestHistory; }
    ModelList<ResRace>& guestHistory() { return m_guestHistory; }
    void setGuestHistory(ModelList<ResRace> guestHistory) { m_guestHistory = std::move(guestHistory); }
    const ModelList<ResRace>& leagueHistory() const { return m_leagueHistory; }
    ModelList<ResRace>& leagueHistory() { return m_leagueHistory; }
    void setLeagueHistory(ModelList<ResRace> leagueHistory) { m_leagueHistory = std::move(leagueHistory); }
    // The head-to-head matches of the two teams.
    const ModelList<ResRace>& betweenHistory() const { return m_betweenHistory; }
    ModelList<ResRace>& betweenHistory() { return m_betweenHistory; }
    void setBetweenHistory(ModelList<ResRace> betweenHistory) { m_betweenHistory = std::move(betweenHistory); }
    const std::shared_ptr<ResTagRate>& tagRate() const { return m_tagRate; }
    void setTagRate(std::shared_ptr<ResTagRate> tagRate) { m_tagRate = std::move(tagRate); }
    // The first published odds.
    const std::shared_ptr<ResPanKou>& raceStartFirst() const { return m_raceStartFirst; }
    // Leaves raceStart() alone: the two sets of odds come from different keys of "race".
    void setRaceStartFirst(std::shared_ptr<ResPanKou> raceStartFirst) { m_raceStartFirst = std::move(raceStartFirst); }

protected:
    // Expects the whole answer, whereas ResRace's own reading expects the match row itself.
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    // Kept here and not in the packed texts of ResRace, whose slot for this code is filled only by
    // the live form.
    std::optional<std::string> m_statusString;
    std::shared_ptr<ResAttack> m_currentAttackData;
    std::shared_ptr<ResHistoryAttack> m_historyAttackData;
    std::shared_ptr<ResPanKouData> m_panKouData;
    // Both flags start false, so the analysis counts as closed until an answer or a setter opens
    // it.
    bool m_hasLiveAnalysis = false;
    bool m_canReviewAnalysis = false;
    std::shared_ptr<ResRaceAnalysis> m_startAnalysis;
    std::shared_ptr<ResRaceAnalysisLive> m_liveAnalysis;
    // The four histories are read from "host_all", "guest_all", "league_all" and "team_fight_all",
    // in this order.
    ModelList<ResRace> m_hostHistory;
    ModelList<ResRace> m_guestHistory;
    ModelList<ResRace> m_leagueHistory;
    ModelList<ResRace> m_betweenHistory;
    // Read from "race_tag_rate" inside "race", as the first odds are from "race_start_first", not
    // from the top level.
    std::shared_ptr<ResTagRate> m_tagRate;
    std::shared_ptr<ResPanKou> m_raceStartFirst;
};
