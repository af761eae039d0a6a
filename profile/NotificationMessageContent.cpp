/*
 * Translates a notification message into the texts, icon and tap target that a row needs. The make
 * method switches on the message type and fills one content value, taking league, team names and
 * ids through MatchNames, which tolerates missing parts. For a goal it also asks scorer, which
 * compares the message's team id with the ids of both sides, to choose among three formats.
 * Nothing is kept between calls, so the result depends on the message, the localized strings and
 * the time formatting.
 */
#include "profile/NotificationMessageContent.h"

#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "service/DateHelpers.h"
#include "service/models/ResLeague.h"
#include "service/models/ResNotificationMessage.h"
#include "service/models/ResRace.h"
#include "service/models/ResRecommendDetail.h"
#include "service/models/ResScore.h"
#include "service/models/ResTeam.h"
#include "service/models/ResUser.h"
#include "ui/DisplayText.h"

#include <nlohmann/json.hpp>

namespace {

// In these formats %@ takes a text and %lu an unsigned long. The argument lists in make must match
// them in number, order and type.
constexpr const char* MatchFormat = "%@ - %@ vs %@";
constexpr const char* RecommendFormat = "%@ - %@ vs %@ %@ %@";
// The two goal formats differ in where the bracketed word stands: after the host's name, before
// the score, or after the guest's name at the very end.
constexpr const char* HostGoalFormat = "%@ %@（%@）%lu:%lu %@";
constexpr const char* GuestGoalFormat = "%@ %@ %lu:%lu %@（%@）";
constexpr const char* ScoreFormat = "%@ %@ %lu:%lu %@";
constexpr const char* TeamIdKey = "team_id";

struct ResultKey {
    long result;
    const char* key;
};
// Searched from the top by resultText; a code without an entry, such as 7, gives an empty text. A
// new code needs both a row here and a localized string under its key.
constexpr ResultKey ResultKeys[] = {
    { 10, "recommend_result_win" },
    { 5, "recommend_result_winhalf" },
    { 0, "recommend_result_zou" },
    { -5, "recommend_result_losehalf" },
    { -10, "recommend_result_lose" },
    { -50, "recommend_result_invalid" },
};

// The names and ids of a match's parts, empty where the match lacks them.
struct MatchNames {
    std::string league;
    std::string shortLeague;
    std::string host;
    std::string guest;
    std::optional<std::string> hostId;
    std::optional<std::string> guestId;

    explicit MatchNames(const ResRace* race)
    {
        // Without a match all names stay empty and both ids stay unset, so callers can format the
        // fields without checking for null.
        if (!race)
            return;
        if (const auto& l = race->league()) {
            league = DisplayText::name(l->name());
            shortLeague = DisplayText::name(l->shortName());
        }
        host = race->host() ? DisplayText::name(race->host()->name()) : "";
        guest = race->guest() ? DisplayText::name(race->guest()->name()) : "";
        // The id inside the team object wins; the match's own id field is used when the team
        // object or its id is absent.
        hostId = race->host() && race->host()->id() ? race->host()->id() : race->hostId();
        guestId = race->guest() && race->guest()->id() ? race->guest()->id() : race->guestId();
        // An empty id is turned into an unset one, so that "not known" has a single form. The
        // scorer method depends on this, because it treats an unset guest id differently from one
        // that does not match.
        if (hostId && hostId->empty())
            hostId.reset();
        if (guestId && guestId->empty())
            guestId.reset();
    }
};

// "team_id" of the message's data as text, whichever JSON type carried it; none when absent,
// empty or of another type.
std::optional<std::string> teamIdText(const ResNotificationMessage& message)
{
    const auto& data = message.data();
    // The find below needs a JSON object, so absent data and other JSON kinds such as arrays leave
    // here.
    if (!data || !data->is_object())
        return std::nullopt;
    auto found = data->find(TeamIdKey);
    if (found == data->end())
        return std::nullopt;
    // Text and whole numbers end up in the same form: "42" and 42 both give "42". Fractions,
    // booleans and null match no branch and leave this unset.
    std::optional<std::string> text;
    if (found->is_string())
        text = found->get<std::string>();
    else if (found->is_number_unsigned())
        text = std::to_string(found->get<uint64_t>());
    else if (found->is_number_integer())
        text = std::to_string(found->get<int64_t>());
    if (text && text->empty())
        return std::nullopt;
    return text;
}

}

NotificationMessageContent::Scorer NotificationMessageContent::scorer(const ResNotificationMessage& message)
{
    const auto team = teamIdText(message);
    if (!team)
        return Scorer::Unknown;
    const MatchNames names(message.race().get());
    // The host has to be tested first, since the guest test below accepts any id when the guest's
    // own is unset. With host "7" and no guest id, "7" gives Host and "9" gives Guest; with guest
    // "8", "9" gives Unknown.
    if (names.hostId && *names.hostId == *team)
        return Scorer::Host;
    if (!names.guestId || *names.guestId == *team)
        return Scorer::Guest;
    return Scorer::Unknown;
}

std::string NotificationMessageContent::resultText(long result)
{
    for (const auto& known : ResultKeys) {
        if (known.result == result)
            return kit::localizedString(known.key);
    }
    return {};
}

NotificationMessageContent NotificationMessageContent::make(const ResNotificationMessage& message)
{
    // Starts with the service icon, no photo and no target, so each case sets only what differs
    // from that.
    NotificationMessageContent content;
    content.time = message.addTime() ? DateHelpers::postTimeText(message.addTime()) : std::string();
    const MatchNames names(message.race().get());
    const auto* race = message.race().get();
    switch (message.type()) {
    case ResNotificationMessage::Follow: {
        const auto* follower = message.follower().get();
        content.icon = Icon::FollowerPhoto;
        content.photo = follower ? follower->photo() : std::nullopt;
        content.title = follower ? DisplayText::name(follower->userName()) : "";
        content.text = kit::localizedString("followed_you");
        content.target = Target::UserProfile;
        return content;
    }
    case ResNotificationMessage::RecommendEnd: {
        const auto* tip = message.recommend().get();
        // A tip carries its own match, so the names come from there and not from the message's
        // race. Missing parts become empty texts, while the format's separators remain.
        const MatchNames tipMatch(tip ? tip->race().get() : nullptr);
        content.title = kit::localizedString("recommend_result");
        content.text = kit::format(RecommendFormat,
            { tipMatch.shortLeague, tipMatch.host, tipMatch.guest, tip ? DisplayText::name(tip->type()) : std::string(), tip ? resultText(tip->result()) : std::string() });
        content.target = Target::RecommendDetail;
        return content;
    }
    case ResNotificationMessage::RaceBegin:
        content.title = kit::localizedString("race_begin");
        content.text = kit::format(MatchFormat, { names.shortLeague, names.host, names.guest });
        content.target = Target::Race;
        return content;
    case ResNotificationMessage::Goal: {
        // The conditional yields a temporary, which the const reference keeps alive to the end of
        // this case. A missing match or score is shown as 0:0.
        const auto& score = race ? race->liveScore() : nullptr;
        const unsigned long hostGoal = score ? score->hostGoal() : 0;
        const unsigned long guestGoal = score ? score->guestGoal() : 0;
        const auto shoting = kit::localizedString("shoting");
        content.title = kit::localizedString("race_goal");
        // At 2:1 a guest goal reads league, host, 2:1, guest and then the bracketed word; a host
        // goal puts that word before 2:1. An unknown scorer leaves the brackets out.
        switch (scorer(message)) {
        case Scorer::Host:
            content.text = kit::format(HostGoalFormat, { names.league, names.host, shoting, hostGoal, guestGoal, names.guest });
            break;
        case Scorer::Guest:
            content.text = kit::format(GuestGoalFormat, { names.league, names.host, hostGoal, guestGoal, names.guest, shoting });
            break;
        case Scorer::Unknown:
            content.text = kit::format(ScoreFormat, { names.league, names.host, hostGoal, guestGoal, names.guest });
            break;
        }
        content.target = Target::Race;
        return content;
    }
    case ResNotificationMessage::RaceEnd: {
        // The final score is read from raceEnd, not from the live score used for goals; the 0UL
        // fallbacks keep the type that %lu expects.
        const auto& score = race ? race->raceEnd() : nullptr;
        content.title = kit::localizedString("race_end");
        content.text = kit::format(ScoreFormat,
            { names.league, names.host, score ? score->hostGoal() : 0UL, score ? score->guestGoal() : 0UL, names.guest });
        content.target = Target::Race;
        return content;
    }
    default:
        // Types without a case of their own keep the default target None, so the row is shown but
        // leads nowhere.
        content.title = kit::localizedString("unknown_message");
        content.text = kit::localizedString("unknown_message_tips");
        return content;
    }
}
