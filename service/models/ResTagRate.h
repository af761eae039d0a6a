/*
 * Holds nine optional texts, three kinds of rate for host, guest and league. readDictionary fills
 * them from a JSON object, describe lists them, and the accessors read or replace one at a time.
 * No rate is computed from another, so setting one leaves the other eight as they were.
 */
#pragma once

#include "service/models/BaseResponse.h"

// Rates of both sides and of the league (fractions as sent): late winning goals ("juesha"), and
// matches over ("da") and under ("xiao") the goal line.
class ResTagRate : public ResponseModel<ResTagRate> {
public:
    // The getters hand out a reference to the member, so it is valid only while this object lives
    // and shows later changes. Copy the text to keep it longer.
    const std::optional<std::string>& hostJueShaRate() const { return m_hostJueShaRate; }
    // The setters take their argument by value and move it in; passing std::nullopt clears the
    // rate.
    void setHostJueShaRate(std::optional<std::string> hostJueShaRate) { m_hostJueShaRate = std::move(hostJueShaRate); }
    const std::optional<std::string>& guestJueShaRate() const { return m_guestJueShaRate; }
    void setGuestJueShaRate(std::optional<std::string> guestJueShaRate) { m_guestJueShaRate = std::move(guestJueShaRate); }
    const std::optional<std::string>& leagueJueShaRate() const { return m_leagueJueShaRate; }
    void setLeagueJueShaRate(std::optional<std::string> leagueJueShaRate) { m_leagueJueShaRate = std::move(leagueJueShaRate); }
    const std::optional<std::string>& hostGoalBigRate() const { return m_hostGoalBigRate; }
    void setHostGoalBigRate(std::optional<std::string> hostGoalBigRate) { m_hostGoalBigRate = std::move(hostGoalBigRate); }
    const std::optional<std::string>& guestGoalBigRate() const { return m_guestGoalBigRate; }
    void setGuestGoalBigRate(std::optional<std::string> guestGoalBigRate) { m_guestGoalBigRate = std::move(guestGoalBigRate); }
    const std::optional<std::string>& leagueGoalBigRate() const { return m_leagueGoalBigRate; }
    void setLeagueGoalBigRate(std::optional<std::string> leagueGoalBigRate) { m_leagueGoalBigRate = std::move(leagueGoalBigRate); }
    const std::optional<std::string>& hostGoalSmallRate() const { return m_hostGoalSmallRate; }
    void setHostGoalSmallRate(std::optional<std::string> hostGoalSmallRate) { m_hostGoalSmallRate = std::move(hostGoalSmallRate); }
    const std::optional<std::string>& guestGoalSmallRate() const { return m_guestGoalSmallRate; }
    void setGuestGoalSmallRate(std::optional<std::string> guestGoalSmallRate) { m_guestGoalSmallRate = std::move(guestGoalSmallRate); }
    const std::optional<std::string>& leagueGoalSmallRate() const { return m_leagueGoalSmallRate; }
    void setLeagueGoalSmallRate(std::optional<std::string> leagueGoalSmallRate) { m_leagueGoalSmallRate = std::move(leagueGoalSmallRate); }

protected:
    // A new rate needs its member, a read in readDictionary and an entry in describe; leaving out
    // either of the last two raises no compile error.
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    // None and an empty text are different states here, so a caller that turns a rate into a
    // number has to handle both.
    std::optional<std::string> m_hostJueShaRate;
    std::optional<std::string> m_guestJueShaRate;
    std::optional<std::string> m_leagueJueShaRate;
    std::optional<std::string> m_hostGoalBigRate;
    std::optional<std::string> m_guestGoalBigRate;
    std::optional<std::string> m_leagueGoalBigRate;
    std::optional<std::string> m_hostGoalSmallRate;
    std::optional<std::string> m_guestGoalSmallRate;
    std::optional<std::string> m_leagueGoalSmallRate;
};
