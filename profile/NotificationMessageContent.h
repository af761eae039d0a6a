#pragma once

#include <optional>
#include <string>

class ResNotificationMessage;

// What a notification row shows and where its tap leads, worked out from the message alone:
// - a match that began ("race_begin": league short name - host vs guest), ended ("race_end":
//   league name, host, the full-time score, guest) or saw a goal ("race_goal": the scoring side
//   named by "shoting" in full-width brackets after its name; a goal whose "team_id" names neither
//   side, or that has none, names no side); a tap opens the match;
// - a new follower (his photo and name, "followed_you"); a tap opens his profile;
// - a settled tip ("recommend_result": league short name - host vs guest, the market and the
//   result's text); a tap opens the tip with the signed-in user as its author;
// - anything else: "unknown_message" and "unknown_message_tips"; a tap does nothing.
// Main thread (reads the localized strings).
class NotificationMessageContent {
public:
    enum class Icon {
        // The service's own picture, "default_kx_icon".
        Service,
        // The follower's photo (`photo`), "avatar_default" without one.
        FollowerPhoto,
    };
    enum class Target {
        None,
        Race,
        UserProfile,
        RecommendDetail,
    };
    // Which side a goal message names.
    enum class Scorer {
        Host,
        Guest,
        Unknown,
    };

    Icon icon = Icon::Service;
    std::optional<std::string> photo;
    std::string title;
    std::string text;
    // "HH:mm" today, else "MM/dd"; empty without a time.
    std::string time;
    Target target = Target::None;

    static NotificationMessageContent make(const ResNotificationMessage&);
    // The scoring side of a goal message: its "team_id" (a text or a whole number) compared as text
    // with the host's and the guest's ids; a "team_id" other than the host's counts for the guest
    // when the guest's id is not known.
    static Scorer scorer(const ResNotificationMessage&);
    // The text of a tip's result code; empty for a code the list does not know.
    static std::string resultText(long result);
};
