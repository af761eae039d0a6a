#pragma once

#include "kit/base/CompactFields.h"
#include "service/models/BaseResponse.h"
#include "service/models/ResEvent.h"
#include "service/models/ResEventsGraph.h"
#include "service/models/ResLeague.h"
#include "service/models/ResPanKou.h"
#include "service/models/ResScore.h"
#include "service/models/ResTeam.h"

#include <array>
#include <string_view>

// A match: its teams, league, kick-off, state, scores, opening odds, events and timeline. Its ids
// and state text are held sparsely in one packed block; their getters return copies.
class ResRace : public ResponseModel<ResRace> {
public:
    static constexpr long NotBegun = 1;
    static constexpr long Live = 2;
    static constexpr long Finished = 3;
    // The phase, worked out from `status` on every read: Finished when it is the localized
    // "race_status_full", NotBegun when it is the localized "race_status_notbegin", else Live (also
    // for no state and for a minute such as 67').
    long raceStatus() const;

    // The state text of a "status" value: a number is the minute ("67'"); a text wrapped in markup
    // gives what lies between the first ">" and the next "<"; any other text is kept.
    static std::optional<std::string> statusText(const kit::JsonValue&);

    std::optional<std::string> id() const { return m_texts.text(IdText); }
    // The id without a copy, valid until the match changes.
    std::optional<std::string_view> idView() const { return m_texts.view(IdText); }
    void setId(std::optional<std::string> id) { m_texts.set(IdText, id); }
    // Whether enough past matches exist for the analysis tab.
    bool haveEnoughHistory() const { return m_haveEnoughHistory; }
    void setHaveEnoughHistory(bool haveEnoughHistory) { m_haveEnoughHistory = haveEnoughHistory; }
    // The kick-off.
    std::optional<kit::Date> raceTime() const { return m_hasRaceTime ? std::optional(kit::Date::fromSeconds(m_raceTimeSeconds)) : std::nullopt; }
    void setRaceTime(std::optional<kit::Date> raceTime)
    {
        m_hasRaceTime = raceTime.has_value();
        m_raceTimeSeconds = raceTime ? raceTime->seconds : 0;
    }
    bool isStarted() const { return m_isStarted; }
    void setIsStarted(bool isStarted) { m_isStarted = isStarted; }
    bool important() const { return m_important; }
    void setImportant(bool important) { m_important = important; }
    // Whether the match is among the user's favourites; screens change it in place.
    bool isFaved() const { return m_isFaved; }
    void setIsFaved(bool isFaved) { m_isFaved = isFaved; }
    // The attention level, drawn as stars.
    long focus() const { return m_focus; }
    void setFocus(long focus) { m_focus = focus; }
    std::optional<std::string> guestId() const { return m_texts.text(GuestIdText); }
    void setGuestId(std::optional<std::string> guestId) { m_texts.set(GuestIdText, guestId); }
    std::optional<std::string> hostId() const { return m_texts.text(HostIdText); }
    void setHostId(std::optional<std::string> hostId) { m_texts.set(HostIdText, hostId); }
    std::optional<std::string> leagueId() const { return m_texts.text(LeagueIdText); }
    void setLeagueId(std::optional<std::string> leagueId) { m_texts.set(LeagueIdText, leagueId); }
    // The state text (see statusText()).
    std::optional<std::string> status() const { return m_texts.text(StatusText); }
    void setStatus(std::optional<std::string> status) { m_texts.set(StatusText, status); }
    // The opening odds.
    const std::shared_ptr<ResPanKou>& raceStart() const { return m_raceStart; }
    void setRaceStart(std::shared_ptr<ResPanKou> raceStart) { m_raceStart = std::move(raceStart); }
    const std::shared_ptr<ResTeam>& host() const { return m_host; }
    void setHost(std::shared_ptr<ResTeam> host) { m_host = std::move(host); }
    const std::shared_ptr<ResTeam>& guest() const { return m_guest; }
    void setGuest(std::shared_ptr<ResTeam> guest) { m_guest = std::move(guest); }
    const std::shared_ptr<ResLeague>& league() const { return m_league; }
    void setLeague(std::shared_ptr<ResLeague> league) { m_league = std::move(league); }
    // The league's name; empty without a league or a name.
    std::string leagueName() const;
    // The full-time score.
    const std::shared_ptr<ResScore>& raceEnd() const { return m_seldom.parts().raceEnd; }
    void setRaceEnd(std::shared_ptr<ResScore> raceEnd) { m_seldom.set(&SeldomParts::raceEnd, std::move(raceEnd)); }
    // The half-time score.
    const std::shared_ptr<ResScore>& raceHalf() const { return m_seldom.parts().raceHalf; }
    void setRaceHalf(std::shared_ptr<ResScore> raceHalf) { m_seldom.set(&SeldomParts::raceHalf, std::move(raceHalf)); }
    // The running score.
    const std::shared_ptr<ResScore>& liveScore() const { return m_liveScore; }
    void setLiveScore(std::shared_ptr<ResScore> liveScore) { m_liveScore = std::move(liveScore); }
    // Built as ResEventLive, so the short keys are read as well.
    const ModelList<ResEvent>& events() const { return m_seldom.parts().events; }
    ModelList<ResEvent>& events() { return m_seldom.make().events; }
    void setEvents(ModelList<ResEvent> events) { m_seldom.set(&SeldomParts::events, std::move(events)); }
    const std::shared_ptr<ResEventsGraph>& eventsGraph() const { return m_eventsGraph; }
    void setEventsGraph(std::shared_ptr<ResEventsGraph> eventsGraph) { m_eventsGraph = std::move(eventsGraph); }

protected:
    // The parts of a match the live feed's rows seldom have.
    struct SeldomParts {
        std::shared_ptr<ResScore> raceEnd;
        std::shared_ptr<ResScore> raceHalf;
        ModelList<ResEvent> events;
    };
    // Holds the seldom parts in one block made on the first part set, so that a row without them
    // pays one pointer. Copies copy the block: a copied match never shares parts it may change.
    class SeldomBlock {
    public:
        SeldomBlock() = default;
        SeldomBlock(const SeldomBlock& other)
            : m_parts(other.m_parts ? std::make_unique<SeldomParts>(*other.m_parts) : nullptr)
        {
        }
        SeldomBlock& operator=(const SeldomBlock& other)
        {
            if (this != &other)
                m_parts = other.m_parts ? std::make_unique<SeldomParts>(*other.m_parts) : nullptr;
            return *this;
        }
        SeldomBlock(SeldomBlock&&) noexcept = default;
        SeldomBlock& operator=(SeldomBlock&&) noexcept = default;

        // The parts; all empty while there is no block.
        const SeldomParts& parts() const
        {
            static const SeldomParts none;
            return m_parts ? *m_parts : none;
        }
        SeldomParts& make()
        {
            if (!m_parts)
                m_parts = std::make_unique<SeldomParts>();
            return *m_parts;
        }
        // Sets one part; setting an empty part makes no block.
        template<typename Part>
        void set(Part SeldomParts::*part, Part value)
        {
            if (m_parts || value)
                make().*part = std::move(value);
        }

    private:
        std::unique_ptr<SeldomParts> m_parts;
    };

    // The index of each text field in m_texts.
    enum RaceText : size_t {
        IdText,
        GuestIdText,
        HostIdText,
        LeagueIdText,
        StatusText,
        // Read by the live feed's form only.
        StatusStringText,
    };

    // The keys of a match row, long and the live feed's short ones, found in one pass over the row.
    enum RaceKey : size_t {
        IdKey,
        HaveEnoughHistoryKey,
        RaceTimeKey,
        IsStartedKey,
        ImportantKey,
        IsFavedKey,
        FocusKey,
        GuestIdKey,
        HostIdKey,
        LeagueIdKey,
        StatusKey,
        RaceStartKey,
        HostKey,
        GuestKey,
        LeagueKey,
        RaceEndKey,
        RaceHalfKey,
        RaceDataKey,
        EventsKey,
        EventsGraphKey,
        ShortHaveEnoughHistoryKey,
        ShortFocusKey,
        LiveOddsKey,
        StartOddsKey,
        AttackKey,
        ShortScoreKey,
        StatusStringKey,
        RaceKeyCount,
    };
    // Each key as the row sends it.
    static constexpr std::array<std::string_view, RaceKeyCount> RaceKeyNames {
        "id",
        "have_enough_history",
        "race_time",
        "is_started",
        "important",
        "is_faved",
        "focus",
        "guest_id",
        "host_id",
        "league_id",
        "status",
        "race_start",
        "host",
        "guest",
        "league",
        "race_end",
        "race_half",
        "race_data",
        "events",
        "events_graph",
        "heh",
        "f",
        "ld",
        "sd",
        "plus",
        "rd",
        "ss",
    };
    using RaceKeys = std::array<const kit::JsonValue*, RaceKeyCount>;
    // Each key's value as BaseResponse::find() gives it.
    static RaceKeys findKeys(const kit::JsonValue& dictionary);

    // How the levels below read a row.
    enum class RowForm {
        Plain,
        // The live feed's: the short state code goes with the texts, and host, guest and league are
        // left to the live level, which builds their live forms from the same keys; so is the
        // time-line, whose events it may keep from an earlier row.
        Live,
    };

    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;
    // This level's reading of a row whose keys are found.
    void readRace(const RaceKeys&, RowForm);

    kit::CompactFields m_texts;
    bool m_haveEnoughHistory = false;
    bool m_isStarted = false;
    bool m_important = false;
    bool m_isFaved = false;
    // The race time as seconds and whether there is one, so that it packs with the flags.
    bool m_hasRaceTime = false;
    double m_raceTimeSeconds = 0;
    long m_focus = 0;
    std::shared_ptr<ResPanKou> m_raceStart;
    std::shared_ptr<ResTeam> m_host;
    std::shared_ptr<ResTeam> m_guest;
    std::shared_ptr<ResLeague> m_league;
    std::shared_ptr<ResScore> m_liveScore;
    SeldomBlock m_seldom;
    std::shared_ptr<ResEventsGraph> m_eventsGraph;
};
