#pragma once

#include "service/models/ResAttackLive.h"
#include "service/models/ResPanKou.h"
#include "service/models/ResRace.h"

#include <array>
#include <string_view>

// One row of the live score feed: a match read with the long keys first, then the feed's short
// keys, which win when present: the short state code, the live and opening odds of the full match
// and of the first half, the attack figures, and the live forms of the teams, league and score.
class ResRaceLive : public ResponseModel<ResRaceLive, ResRace> {
public:
    // The parts of a row that a changed row of the same match mostly sends unchanged: the teams, the
    // league, the live and opening odds, the score and the attack figures, each an object member of
    // the row, and the events of its time-line (a minute moving on changes none of them).
    enum Part : size_t {
        HostPart,
        GuestPart,
        LeaguePart,
        LiveOddsPart,
        StartOddsPart,
        ScorePart,
        AttackPart,
        // The parts before are the row's members.
        EventsPart,
        PartCount,
    };
    // The key each part that is a member of the row is sent under.
    static constexpr std::string_view memberPartKey(Part part) { return RaceKeyNames[MemberPartKeys[part]]; }
    // Each part's text as sent (kit::JsonValue::sourceText); empty where the row sends no JSON object
    // for it or the document does not know its text.
    using PartTexts = std::array<std::string_view, PartCount>;
    // The rows read before: which record read a part sent with a text.
    class EarlierParts {
    public:
        virtual ~EarlierParts() = default;
        // A record read before from a row that sent `part` with the text `text`, or null.
        virtual const ResRaceLive* recordSending(Part part, std::string_view text) const = 0;
    };
    // A row read as initWithDictionary() reads it, except that each part sent with a text `earlier`
    // knows keeps the earlier record's model of it (shared: a record of the feed is never changed
    // in place, but for the match's star). `parts` gets this row's parts' texts. Null for no JSON
    // object.
    static std::shared_ptr<ResRaceLive> readRow(const kit::JsonValue& row, const EarlierParts* earlier, PartTexts& parts);

    // The short state code ("F" is the first half).
    std::optional<std::string> statusString() const { return m_texts.text(StatusStringText); }
    void setStatusString(std::optional<std::string> statusString) { m_texts.set(StatusStringText, statusString); }
    // The current full-match odds.
    const std::shared_ptr<ResPanKou>& livePankou() const { return m_livePankou; }
    void setLivePankou(std::shared_ptr<ResPanKou> livePankou) { m_livePankou = std::move(livePankou); }
    const std::shared_ptr<ResAttackLive>& attackData() const { return m_attackData; }
    void setAttackData(std::shared_ptr<ResAttackLive> attackData) { m_attackData = std::move(attackData); }
    // The current first-half odds.
    const std::shared_ptr<ResPanKou>& liveHalfPankou() const { return m_liveHalfPankou; }
    void setLiveHalfPankou(std::shared_ptr<ResPanKou> liveHalfPankou) { m_liveHalfPankou = std::move(liveHalfPankou); }
    // The opening first-half odds.
    const std::shared_ptr<ResPanKou>& startHalfPankou() const { return m_startHalfPankou; }
    void setStartHalfPankou(std::shared_ptr<ResPanKou> startHalfPankou) { m_startHalfPankou = std::move(startHalfPankou); }

protected:
    // The key each part that is a member of the row is sent under (memberPartKey()).
    static constexpr std::array<RaceKey, EventsPart> MemberPartKeys { HostKey, GuestKey, LeagueKey, LiveOddsKey, StartOddsKey, ShortScoreKey, AttackKey };

    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    std::shared_ptr<ResPanKou> m_livePankou;
    std::shared_ptr<ResAttackLive> m_attackData;
    std::shared_ptr<ResPanKou> m_liveHalfPankou;
    std::shared_ptr<ResPanKou> m_startHalfPankou;
};
