#pragma once

#include "service/models/BaseResponse.h"
#include "service/models/ResComment.h"
#include "service/models/ResNews.h"
#include "service/models/ResRace.h"
#include "service/models/ResRecommendDetail.h"
#include "service/models/ResUser.h"

// One entry of the message lists: a comment on a match or a news post, a match that began, ended or
// saw a goal, a new follower or a settled tip, with the objects it concerns.
class ResNotificationMessage : public ResponseModel<ResNotificationMessage> {
public:
    static constexpr long RaceComment = 1;
    static constexpr long NewsComment = 2;
    static constexpr long RaceEnd = 3;
    static constexpr long RaceBegin = 4;
    static constexpr long Goal = 5;
    static constexpr long Follow = 6;
    static constexpr long RecommendEnd = 7;
    static constexpr long Other = 100;

    // The code of a "type" text; Other for anything else, none included.
    static long typeCode(const std::optional<std::string>&);

    const std::optional<kit::Date>& addTime() const { return m_addTime; }
    void setAddTime(std::optional<kit::Date> addTime) { m_addTime = std::move(addTime); }
    const std::optional<std::string>& id() const { return m_id; }
    void setId(std::optional<std::string> id) { m_id = std::move(id); }
    const std::shared_ptr<ResNews>& news() const { return m_news; }
    void setNews(std::shared_ptr<ResNews> news) { m_news = std::move(news); }
    const std::shared_ptr<ResRace>& race() const { return m_race; }
    void setRace(std::shared_ptr<ResRace> race) { m_race = std::move(race); }
    // The message's kind, one of the codes above.
    long type() const { return m_type; }
    void setType(long type) { m_type = type; }
    // A ResRaceComment for RaceComment, a ResNewsComment for NewsComment, none for the others.
    const std::shared_ptr<ResComment>& comment() const { return m_comment; }
    void setComment(std::shared_ptr<ResComment> comment) { m_comment = std::move(comment); }
    const std::shared_ptr<ResUser>& follower() const { return m_follower; }
    void setFollower(std::shared_ptr<ResUser> follower) { m_follower = std::move(follower); }
    const std::shared_ptr<ResRecommendDetail>& recommend() const { return m_recommend; }
    void setRecommend(std::shared_ptr<ResRecommendDetail> recommend) { m_recommend = std::move(recommend); }
    bool isRead() const { return m_isRead; }
    void setIsRead(bool isRead) { m_isRead = isRead; }
    // Extra data as received; a goal message holds the scoring team's id under "team_id".
    const std::shared_ptr<const kit::Json>& data() const { return m_data; }
    void setData(std::shared_ptr<const kit::Json> data) { m_data = std::move(data); }

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    std::optional<kit::Date> m_addTime;
    std::optional<std::string> m_id;
    std::shared_ptr<ResNews> m_news;
    std::shared_ptr<ResRace> m_race;
    long m_type = 0;
    std::shared_ptr<ResComment> m_comment;
    std::shared_ptr<ResUser> m_follower;
    std::shared_ptr<ResRecommendDetail> m_recommend;
    bool m_isRead = false;
    std::shared_ptr<const kit::Json> m_data;
};
