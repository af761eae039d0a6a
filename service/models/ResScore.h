/*
 * Holds the goals, corners, penalties and cards of both teams, with two ids kept in a packed text
 * block. The counts are plain numbers, independent of each other. The key names, their count and
 * readScore() are protected so that the live form can look up the long keys together with its own
 * short ones and hand the first ScoreKeyCount results to readScore().
 */
#pragma once

#include "kit/base/CompactFields.h"
#include "service/models/BaseResponse.h"

#include <array>
#include <span>
#include <string_view>

// A score record of a match: half time, full time or the running score.
class ResScore : public ResponseModel<ResScore> {
public:
    // Each call returns a string of its own, so keep the result before taking a pointer or view
    // into it; one taken from the temporary dangles after the statement.
    std::optional<std::string> id() const { return m_texts.text(IdText); }
    void setId(std::optional<std::string> id) { m_texts.set(IdText, id); }
    std::optional<std::string> raceId() const { return m_texts.text(RaceIdText); }
    void setRaceId(std::optional<std::string> raceId) { m_texts.set(RaceIdText, raceId); }
    // The counts are unsigned, so convert them before subtracting: 1 host goal minus 2 guest goals
    // wraps to the largest unsigned long, not to -1.
    unsigned long allCorner() const { return m_allCorner; }
    void setAllCorner(unsigned long allCorner) { m_allCorner = allCorner; }
    unsigned long allGoal() const { return m_allGoal; }
    // The totals are stored, not computed: setting hostGoal to 2 and guestGoal to 1 does not make
    // allGoal 3.
    void setAllGoal(unsigned long allGoal) { m_allGoal = allGoal; }
    unsigned long guestCorner() const { return m_guestCorner; }
    void setGuestCorner(unsigned long guestCorner) { m_guestCorner = guestCorner; }
    unsigned long guestGoal() const { return m_guestGoal; }
    void setGuestGoal(unsigned long guestGoal) { m_guestGoal = guestGoal; }
    unsigned long guestPenalty() const { return m_guestPenalty; }
    void setGuestPenalty(unsigned long guestPenalty) { m_guestPenalty = guestPenalty; }
    unsigned long guestRedCard() const { return m_guestRedCard; }
    void setGuestRedCard(unsigned long guestRedCard) { m_guestRedCard = guestRedCard; }
    unsigned long guestYellowCard() const { return m_guestYellowCard; }
    void setGuestYellowCard(unsigned long guestYellowCard) { m_guestYellowCard = guestYellowCard; }
    unsigned long hostCorner() const { return m_hostCorner; }
    void setHostCorner(unsigned long hostCorner) { m_hostCorner = hostCorner; }
    unsigned long hostGoal() const { return m_hostGoal; }
    void setHostGoal(unsigned long hostGoal) { m_hostGoal = hostGoal; }
    unsigned long hostPenalty() const { return m_hostPenalty; }
    void setHostPenalty(unsigned long hostPenalty) { m_hostPenalty = hostPenalty; }
    unsigned long hostRedCard() const { return m_hostRedCard; }
    void setHostRedCard(unsigned long hostRedCard) { m_hostRedCard = hostRedCard; }
    unsigned long hostYellowCard() const { return m_hostYellowCard; }
    void setHostYellowCard(unsigned long hostYellowCard) { m_hostYellowCard = hostYellowCard; }

protected:
    // The index of each text field in m_texts.
    enum ScoreText : size_t {
        // These are slots in the packed block, not positions in scoreKeyNames, though the two
        // agree for both ids.
        IdText,
        RaceIdText,
    };

    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    // The keys of the long form, found in one pass (KeyLookup) and read by readScore() in this
    // order; the live form finds its short keys in the same pass.
    static constexpr size_t ScoreKeyCount = 14;
    // The order is a contract with readScore(), which reads by index. ScoreKeyCount must change
    // together with the list: too many names do not compile, but too few leave empty names at the
    // end.
    static constexpr std::array<std::string_view, ScoreKeyCount> scoreKeyNames { "id", "race_id", "all_corner", "all_goal", "guest_corner",
        "guest_goal", "guest_penalty", "guest_redcard", "guest_yellowcard", "host_corner", "host_goal", "host_penalty", "host_redcard",
        "host_yellowcard" };
    // Expects one entry for each name, in the same order, null where the key was not sent. The
    // fixed length of the span lets the compiler hold callers to it; a longer result is cut with
    // first<ScoreKeyCount>().
    void readScore(std::span<const kit::JsonValue* const, ScoreKeyCount> found);

    // The ids, held sparsely in one packed block; getters return copies.
    kit::CompactFields m_texts;
    // The counts start at 0, so a 0 does not tell whether the service sent the figure.
    unsigned long m_allCorner = 0;
    unsigned long m_allGoal = 0;
    unsigned long m_guestCorner = 0;
    unsigned long m_guestGoal = 0;
    unsigned long m_guestPenalty = 0;
    unsigned long m_guestRedCard = 0;
    unsigned long m_guestYellowCard = 0;
    unsigned long m_hostCorner = 0;
    unsigned long m_hostGoal = 0;
    unsigned long m_hostPenalty = 0;
    unsigned long m_hostRedCard = 0;
    unsigned long m_hostYellowCard = 0;
};
