#pragma once

// Names of the app's notifications, posted on kit::NotificationCenter::defaultCenter().

// A session was made current, or the user's name or photo changed.
inline constexpr const char* NotificationPhotoDidUpdated = "NotificationPhotoDidUpdated";
// The session ended; the object is the network manager.
inline constexpr const char* kNotificationLogout = "kNotificationLogout";
// An unread count of the session was assigned.
inline constexpr const char* NotificationMessageCountChanged = "NotificationMessageCountChanged";
// The match-list order setting changed.
inline constexpr const char* NotificationRaceSortByChanged = "NotificationRaceSortByChanged";

inline constexpr const char* NotificationRefreshFavStatus = "NotificationRefreshFavStatus";
inline constexpr const char* NotificationRefreshFollowStatusChanged = "NotificationRefreshFollowStatusChanged";
inline constexpr const char* NotificationRefreshNewsAdd = "NotificationRefreshNewsAdd";
inline constexpr const char* NotificationRefreshNewsDeleted = "NotificationRefreshNewsDeleted";
inline constexpr const char* NotificationRefreshNewsCommentsList = "NotificationRefreshNewsCommentsList";
inline constexpr const char* NotificationRefreshRaceCommentsList = "NotificationRefreshRaceCommentsList";
inline constexpr const char* NotificationRefreshRaceDetail = "NotificationRefreshRaceDetail";
inline constexpr const char* NotificationRefreshRaceRecommendList = "NotificationRefreshRaceRecommendList";
// Asks the root screen to open the hot-news feed of the discovery tab.
inline constexpr const char* kNotificationOpenHotNews = "kNotificationOpenHotNews";
