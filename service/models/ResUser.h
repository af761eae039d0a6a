/*
 * Carries the data shown for a user, nearly all of it as optional text. readDictionary fills the
 * identity, the follow flag, the counts and the return rates; the remaining figures have to come
 * through a derived class or the setters. The fields are independent, so flipping the follow flag
 * or replacing a name touches nothing else in the object. Since the getters return references, a
 * caller that outlives the user must copy what it needs.
 */
#pragma once

#include "service/models/BaseResponse.h"

// A user as other users see them: name, photo, whether the signed-in user follows them, coins,
// counts, and the return rates of the "paihang" object. The win rates and tip counts are filled
// only by ResRankRateUser. Screens build an empty one for the signed-in user and set its id, name
// and photo.
class ResUser : public ResponseModel<ResUser> {
public:
    // None until it is read or set, as on a freshly built user, so check before comparing ids.
    const std::optional<std::string>& userId() const { return m_userId; }
    void setUserId(std::optional<std::string> userId) { m_userId = std::move(userId); }
    const std::optional<std::string>& userName() const { return m_userName; }
    void setUserName(std::optional<std::string> userName) { m_userName = std::move(userName); }
    // The photo address: "photo_url" when present, else "photo". An address containing
    // "default.jpg" stands for the built-in avatar.
    const std::optional<std::string>& photo() const { return m_photo; }
    // Replaces the address outright; the preference between the two JSON keys applies only while
    // reading.
    void setPhoto(std::optional<std::string> photo) { m_photo = std::move(photo); }
    // Whether the signed-in user follows this user; follow buttons flip it.
    bool isFollowed() const { return m_isFollowed; }
    // Changes this object only: it sends no request and posts no notification, so the caller has
    // to do both where needed.
    void setIsFollowed(bool isFollowed) { m_isFollowed = isFollowed; }
    // Counts are kept as text. To show a changed number, parse it, adjust it and set the new text;
    // none means that no count is known, which is not the same as "0".
    const std::optional<std::string>& coinCount() const { return m_coinCount; }
    void setCoinCount(std::optional<std::string> coinCount) { m_coinCount = std::move(coinCount); }
    // Read from "dongtai_cnt".
    const std::optional<std::string>& newsCount() const { return m_newsCount; }
    void setNewsCount(std::optional<std::string> newsCount) { m_newsCount = std::move(newsCount); }
    // Read from "jingcai_cnt". This is the overall count, separate from the season, month and week
    // counts below.
    const std::optional<std::string>& recommendCount() const { return m_recommendCount; }
    void setRecommendCount(std::optional<std::string> recommendCount) { m_recommendCount = std::move(recommendCount); }
    // Read from "quarter_yinglilv", so season and quarter mean the same period here. The month and
    // week rates come from the same nested object.
    const std::optional<std::string>& seasonReturnRate() const { return m_seasonReturnRate; }
    void setSeasonReturnRate(std::optional<std::string> seasonReturnRate) { m_seasonReturnRate = std::move(seasonReturnRate); }
    const std::optional<std::string>& monthReturnRate() const { return m_monthReturnRate; }
    void setMonthReturnRate(std::optional<std::string> monthReturnRate) { m_monthReturnRate = std::move(monthReturnRate); }
    const std::optional<std::string>& weekReturnRate() const { return m_weekReturnRate; }
    void setWeekReturnRate(std::optional<std::string> weekReturnRate) { m_weekReturnRate = std::move(weekReturnRate); }
    // Stays none after a plain ResUser reading, so a screen that shows win rates must cope with a
    // missing value.
    const std::optional<std::string>& seasonWinRate() const { return m_seasonWinRate; }
    void setSeasonWinRate(std::optional<std::string> seasonWinRate) { m_seasonWinRate = std::move(seasonWinRate); }
    const std::optional<std::string>& monthWinRate() const { return m_monthWinRate; }
    void setMonthWinRate(std::optional<std::string> monthWinRate) { m_monthWinRate = std::move(monthWinRate); }
    const std::optional<std::string>& weekWinRate() const { return m_weekWinRate; }
    void setWeekWinRate(std::optional<std::string> weekWinRate) { m_weekWinRate = std::move(weekWinRate); }
    // Not derived from recommendCount(), and the three periods are not checked against one another
    // or against the total.
    const std::optional<std::string>& seasonRecommendCount() const { return m_seasonRecommendCount; }
    void setSeasonRecommendCount(std::optional<std::string> seasonRecommendCount) { m_seasonRecommendCount = std::move(seasonRecommendCount); }
    const std::optional<std::string>& monthRecommendCount() const { return m_monthRecommendCount; }
    void setMonthRecommendCount(std::optional<std::string> monthRecommendCount) { m_monthRecommendCount = std::move(monthRecommendCount); }
    const std::optional<std::string>& weekRecommendCount() const { return m_weekRecommendCount; }
    void setWeekRecommendCount(std::optional<std::string> weekRecommendCount) { m_weekRecommendCount = std::move(weekRecommendCount); }

protected:
    // Protected and virtual, so a derived user record can call this reading first and then add the
    // figures it leaves out.
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    std::optional<std::string> m_userId;
    std::optional<std::string> m_userName;
    std::optional<std::string> m_photo;
    // A plain bool, unlike the optional texts around it: "not followed" and "not told" look the
    // same.
    bool m_isFollowed = false;
    std::optional<std::string> m_coinCount;
    std::optional<std::string> m_newsCount;
    std::optional<std::string> m_recommendCount;
    // Reading the same object again from a record without "paihang" leaves these three as they
    // were, while the id, name and counts above are overwritten.
    std::optional<std::string> m_seasonReturnRate;
    std::optional<std::string> m_monthReturnRate;
    std::optional<std::string> m_weekReturnRate;
    // These six members are filled outside ResUser's own reading but are still listed by its
    // describe, where they may appear without a value.
    std::optional<std::string> m_seasonWinRate;
    std::optional<std::string> m_monthWinRate;
    std::optional<std::string> m_weekWinRate;
    std::optional<std::string> m_seasonRecommendCount;
    std::optional<std::string> m_monthRecommendCount;
    std::optional<std::string> m_weekRecommendCount;
};
