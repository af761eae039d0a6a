/*
 * Copies nine rate texts from the service's JSON into the model and lists them for its
 * description. The texts are kept as sent, with no parsing to numbers here.
 */
#include "service/models/ResTagRate.h"

#include "service/models/ModelDescription.h"

void ResTagRate::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    readText(dictionary, "host_juesha_rate", m_hostJueShaRate);
    readText(dictionary, "guest_juesha_rate", m_guestJueShaRate);
    readText(dictionary, "league_juesha_rate", m_leagueJueShaRate);
    // The "da" keys fill the GoalBig members and the "xiao" keys the GoalSmall ones; a mixed-up
    // pair would still compile, since all share one type.
    readText(dictionary, "host_da_rate", m_hostGoalBigRate);
    readText(dictionary, "guest_da_rate", m_guestGoalBigRate);
    readText(dictionary, "league_da_rate", m_leagueGoalBigRate);
    readText(dictionary, "host_xiao_rate", m_hostGoalSmallRate);
    readText(dictionary, "guest_xiao_rate", m_guestGoalSmallRate);
    readText(dictionary, "league_xiao_rate", m_leagueGoalSmallRate);
}

// The names given here are the member names, not the JSON keys: "host_da_rate" shows up as
// "hostGoalBigRate".
void ResTagRate::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("hostJueShaRate", m_hostJueShaRate);
    description.add("guestJueShaRate", m_guestJueShaRate);
    description.add("leagueJueShaRate", m_leagueJueShaRate);
    description.add("hostGoalBigRate", m_hostGoalBigRate);
    description.add("guestGoalBigRate", m_guestGoalBigRate);
    description.add("leagueGoalBigRate", m_leagueGoalBigRate);
    description.add("hostGoalSmallRate", m_hostGoalSmallRate);
    description.add("guestGoalSmallRate", m_guestGoalSmallRate);
    description.add("leagueGoalSmallRate", m_leagueGoalSmallRate);
}
