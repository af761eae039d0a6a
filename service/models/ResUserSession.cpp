/*
 * Builds the logged-in user's session from the service's JSON or from an archive, and writes it
 * back to an archive. Copying takes the archive route too, so encodeWithCoder and initWithCoder
 * must agree on keys and value types. The two unread-count setters announce changes through the
 * notification center, and the account checks work from the name, e-mail and mobile number held
 * here.
 */
#include "service/models/ResUserSession.h"

#include "kit/base/NotificationCenter.h"
#include "service/ServiceNotifications.h"
#include "service/ServiceSettings.h"
#include "service/models/ModelDescription.h"

namespace {

// Shared by both unread counts. The notification carries no number and does not tell which count
// was set, so observers have to read the counts themselves.
void postCountChanged()
{
    kit::NotificationCenter::defaultCenter().post(NotificationMessageCountChanged);
}

}

void ResUserSession::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    readText(dictionary, "user_id", m_userId);
    readText(dictionary, "username", m_userName);
    readText(dictionary, "email", m_email);
    readText(dictionary, "mobile", m_mobile);
    readInteger(dictionary, "coin", m_coin);
    readText(dictionary, "photo", m_photo);
    readFlag(dictionary, "is_qiandao_done", m_isQianDaoDone);
    // Token, secret and expiry are handled as a group: without an "access" dictionary all three
    // keep their earlier values.
    if (auto* access = find(dictionary, "access"); isDictionary(access)) {
        readText(*access, "token", m_token);
        readText(*access, "secret", m_secret);
        // Starts at 0 so that a missing expiry gives the first instant of 1970 and not an
        // undefined time. A value of 86400 gives the start of 2 January 1970, UTC.
        double expires = 0;
        readDouble(*access, "expires", expires);
        m_expires = kit::Date::fromSeconds(expires);
    }
    // The counts are written to the members directly, not through the setters, which is why
    // reading an answer stays silent.
    readInteger(dictionary, "has_unread_notification", m_unreadNotificationCount);
    readInteger(dictionary, "has_unread_comment", m_unreadCommentCount);
    if (auto* paihang = find(dictionary, "paihang"); isDictionary(paihang)) {
        readText(*paihang, "quarter_yinglilv", m_seasonReturnRate);
        readText(*paihang, "month_yinglilv", m_monthReturnRate);
        readText(*paihang, "week_yinglilv", m_weekReturnRate);
    }
    // A missing "settings" dictionary leaves the push setting unchanged.
    if (auto* settings = find(dictionary, "settings"); isDictionary(settings))
        readFlag(*settings, "push_on_fav", m_isPushOnFaved);
    readFlag(dictionary, "username_not_verified", m_isNeedChangeUserName);
}

void ResUserSession::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("userId", m_userId);
    description.add("userName", m_userName);
    description.add("email", m_email);
    description.add("mobile", m_mobile);
    description.add("coin", m_coin);
    description.add("photo", m_photo);
    description.add("isQianDaoDone", m_isQianDaoDone);
    description.add("token", m_token);
    description.add("secret", m_secret);
    description.add("expires", std::optional<kit::Date>(m_expires));
    description.add("unreadNotificationCount", m_unreadNotificationCount);
    description.add("unreadCommentCount", m_unreadCommentCount);
    description.add("seasonReturnRate", m_seasonReturnRate);
    description.add("monthReturnRate", m_monthReturnRate);
    description.add("weekReturnRate", m_weekReturnRate);
    description.add("isPushOnFaved", m_isPushOnFaved);
    description.add("isNeedChangeUserName", m_isNeedChangeUserName);
}

// The count is stored before posting, so an observer that reads it on being notified gets the new
// value. The value is neither compared with the old one nor checked for range.
void ResUserSession::setUnreadNotificationCount(int64_t count)
{
    m_unreadNotificationCount = count;
    postCountChanged();
}

void ResUserSession::setUnreadCommentCount(int64_t count)
{
    m_unreadCommentCount = count;
    postCountChanged();
}

// Looks for the configured placeholder domain anywhere in the address, with case mattering.
bool ResUserSession::isRealEmail() const
{
    if (!m_email)
        return false;
    auto domain = ServiceSettings::current().placeholderMailDomain;
    // The empty check must come first: find() with an empty text matches at position 0, so without
    // it no address would count as real when no domain is configured.
    return domain.empty() || m_email->find(domain) == std::string::npos;
}

// All three conditions must hold. The name "guest42" with no e-mail and an empty mobile gives
// true; binding a number turns it false even though the name stays. The search is case-sensitive,
// so "Guest42" does not count as a generated name.
bool ResUserSession::isGuest() const
{
    bool generatedName = !m_userName || m_userName->find("guest") != std::string::npos;
    return generatedName && !isRealEmail() && (!m_mobile || m_mobile->empty());
}

// Each key written here is read by the same name in initWithCoder. Renaming one means changing
// both places, and archives already stored would then lose that field.
void ResUserSession::encodeWithCoder(kit::ArchiveObject& coder) const
{
    coder.setString("userId", m_userId);
    coder.setString("userName", m_userName);
    coder.setString("email", m_email);
    coder.setString("mobile", m_mobile);
    coder.setInteger("coin", m_coin);
    coder.setString("photo", m_photo);
    coder.setBool("isQianDaoDone", m_isQianDaoDone);
    coder.setString("token", m_token);
    coder.setString("secret", m_secret);
    coder.setDate("expires", m_expires);
    coder.setInteger("unreadNotificationCount", m_unreadNotificationCount);
    coder.setInteger("unreadCommentCount", m_unreadCommentCount);
    coder.setString("seasonReturnRate", m_seasonReturnRate);
    coder.setString("monthReturnRate", m_monthReturnRate);
    coder.setString("weekReturnRate", m_weekReturnRate);
    // Stored as the integer 1 or 0, not as a bool like isQianDaoDone; initWithCoder reads it back
    // as an integer, so the two must change together.
    coder.setInteger("isPushOnFaved", m_isPushOnFaved ? 1 : 0);
}

// Checks the class name before reading anything. Fields absent from the archive fall back to none,
// 0, false or a default date, so an incomplete record still gives a session.
std::shared_ptr<ResUserSession> ResUserSession::initWithCoder(const kit::ArchiveObject& coder)
{
    if (coder.className() != ArchiveClassName)
        return nullptr;
    auto session = std::make_shared<ResUserSession>();
    session->m_userId = coder.stringValue("userId");
    session->m_userName = coder.stringValue("userName");
    session->m_email = coder.stringValue("email");
    session->m_mobile = coder.stringValue("mobile");
    session->m_coin = coder.integerValue("coin").value_or(0);
    session->m_photo = coder.stringValue("photo");
    session->m_isQianDaoDone = coder.boolValue("isQianDaoDone").value_or(false);
    session->m_token = coder.stringValue("token");
    session->m_secret = coder.stringValue("secret");
    session->m_expires = coder.dateValue("expires").value_or(kit::Date {});
    // Both setters post, so one call of this method sends two notifications. They go out before
    // the caller has the session, and the first one while the new comment count is still 0.
    session->setUnreadNotificationCount(coder.integerValue("unreadNotificationCount").value_or(0));
    session->setUnreadCommentCount(coder.integerValue("unreadCommentCount").value_or(0));
    session->m_seasonReturnRate = coder.stringValue("seasonReturnRate");
    session->m_monthReturnRate = coder.stringValue("monthReturnRate");
    session->m_weekReturnRate = coder.stringValue("weekReturnRate");
    session->m_isPushOnFaved = coder.integerValue("isPushOnFaved").value_or(0) != 0;
    return session;
}

// Encodes into a temporary archive and decodes that again, so a new member is copied only once it
// is added to both coder methods. The class name matches by construction, and the copy shares no
// state with the original, so later changes to one do not reach the other.
std::shared_ptr<ResUserSession> ResUserSession::copy() const
{
    kit::ArchiveObject fields(ArchiveClassName);
    encodeWithCoder(fields);
    return initWithCoder(fields);
}
