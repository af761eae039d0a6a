#pragma once

#include "kit/store/KeyedArchive.h"
#include "service/models/BaseResponse.h"

#include <cstdint>

// The logged-in user's session: who the user is, coins, the access token with its renewal secret and
// expiry, unread counts and a few settings. Lives on the main thread once built. Every assignment of
// an unread count (also of an unchanged value, also while reading back an archive or copying) posts
// NotificationMessageCountChanged; reading from JSON does not.
class ResUserSession : public ResponseModel<ResUserSession> {
public:
    static constexpr const char* ArchiveClassName = "ResUserSession";

    // The session archived by encodeWithCoder; none when the record is of another class.
    // isNeedChangeUserName is never archived, so a session read back has it false.
    static std::shared_ptr<ResUserSession> initWithCoder(const kit::ArchiveObject&);
    void encodeWithCoder(kit::ArchiveObject&) const;
    // A new session with every archived field copied (not isNeedChangeUserName).
    std::shared_ptr<ResUserSession> copy() const;

    const std::optional<std::string>& userId() const { return m_userId; }
    void setUserId(std::optional<std::string> v) { m_userId = std::move(v); }
    const std::optional<std::string>& userName() const { return m_userName; }
    void setUserName(std::optional<std::string> v) { m_userName = std::move(v); }
    const std::optional<std::string>& email() const { return m_email; }
    void setEmail(std::optional<std::string> v) { m_email = std::move(v); }
    // Empty or none: no number is bound.
    const std::optional<std::string>& mobile() const { return m_mobile; }
    void setMobile(std::optional<std::string> v) { m_mobile = std::move(v); }
    int64_t coin() const { return m_coin; }
    void setCoin(int64_t v) { m_coin = v; }
    const std::optional<std::string>& photo() const { return m_photo; }
    void setPhoto(std::optional<std::string> v) { m_photo = std::move(v); }
    bool isQianDaoDone() const { return m_isQianDaoDone; }
    void setIsQianDaoDone(bool v) { m_isQianDaoDone = v; }
    const std::optional<std::string>& token() const { return m_token; }
    void setToken(std::optional<std::string> v) { m_token = std::move(v); }
    const std::optional<std::string>& secret() const { return m_secret; }
    void setSecret(std::optional<std::string> v) { m_secret = std::move(v); }
    // No time-zone shift; the first instant of 1970 when the answer had none.
    kit::Date expires() const { return m_expires; }
    void setExpires(kit::Date v) { m_expires = v; }
    int64_t unreadNotificationCount() const { return m_unreadNotificationCount; }
    void setUnreadNotificationCount(int64_t);
    int64_t unreadCommentCount() const { return m_unreadCommentCount; }
    void setUnreadCommentCount(int64_t);
    const std::optional<std::string>& seasonReturnRate() const { return m_seasonReturnRate; }
    void setSeasonReturnRate(std::optional<std::string> v) { m_seasonReturnRate = std::move(v); }
    const std::optional<std::string>& monthReturnRate() const { return m_monthReturnRate; }
    void setMonthReturnRate(std::optional<std::string> v) { m_monthReturnRate = std::move(v); }
    const std::optional<std::string>& weekReturnRate() const { return m_weekReturnRate; }
    void setWeekReturnRate(std::optional<std::string> v) { m_weekReturnRate = std::move(v); }
    bool isPushOnFaved() const { return m_isPushOnFaved; }
    void setIsPushOnFaved(bool v) { m_isPushOnFaved = v; }
    bool isNeedChangeUserName() const { return m_isNeedChangeUserName; }
    void setIsNeedChangeUserName(bool v) { m_isNeedChangeUserName = v; }

    // False without an e-mail, or when it carries the placeholder domain of generated accounts.
    bool isRealEmail() const;
    // A generated account: the user name contains "guest" (or there is none), no real e-mail and no
    // bound mobile number.
    bool isGuest() const;

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

private:
    std::optional<std::string> m_userId;
    std::optional<std::string> m_userName;
    std::optional<std::string> m_email;
    std::optional<std::string> m_mobile;
    int64_t m_coin = 0;
    std::optional<std::string> m_photo;
    bool m_isQianDaoDone = false;
    std::optional<std::string> m_token;
    std::optional<std::string> m_secret;
    kit::Date m_expires;
    int64_t m_unreadNotificationCount = 0;
    int64_t m_unreadCommentCount = 0;
    std::optional<std::string> m_seasonReturnRate;
    std::optional<std::string> m_monthReturnRate;
    std::optional<std::string> m_weekReturnRate;
    bool m_isPushOnFaved = false;
    bool m_isNeedChangeUserName = false;
};
