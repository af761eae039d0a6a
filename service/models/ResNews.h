/*
 * Keeps a news post as values, shared models and optional fields, filled by readDictionary() and
 * listed by describe(). The author is shared by pointer, so copies of the post refer to the same
 * user object. Absence shows in different ways: a null author, an optional without a value, or
 * false and 0 for the flag and the count.
 */
#pragma once

#include "service/models/BaseResponse.h"
#include "service/models/ResPicture.h"
#include "service/models/ResUser.h"

// A news post ("dongtai"): its author, photos, title and text (HTML character references decoded),
// deleted flag, comment count and time.
class ResNews : public ResponseModel<ResNews> {
public:
    const std::optional<std::string>& id() const { return m_id; }
    void setId(std::optional<std::string> id) { m_id = std::move(id); }
    // Null until an author is read or set, so check it before use.
    const std::shared_ptr<ResUser>& user() const { return m_user; }
    void setUser(std::shared_ptr<ResUser> user) { m_user = std::move(user); }
    const ModelList<ResPicture>& pictures() const { return m_pictures; }
    // Lets a caller change the photos in place; the list itself may be absent and has to be
    // checked first.
    ModelList<ResPicture>& pictures() { return m_pictures; }
    void setPictures(ModelList<ResPicture> pictures) { m_pictures = std::move(pictures); }
    const std::optional<std::string>& title() const { return m_title; }
    void setTitle(std::optional<std::string> title) { m_title = std::move(title); }
    const std::optional<std::string>& detail() const { return m_detail; }
    void setDetail(std::optional<std::string> detail) { m_detail = std::move(detail); }
    bool isDeleted() const { return m_isDeleted; }
    void setIsDeleted(bool isDeleted) { m_isDeleted = isDeleted; }
    long commentCount() const { return m_commentCount; }
    void setCommentCount(long commentCount) { m_commentCount = commentCount; }
    const std::optional<kit::Date>& addTime() const { return m_addTime; }
    void setAddTime(std::optional<kit::Date> addTime) { m_addTime = std::move(addTime); }

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    std::optional<std::string> m_id;
    std::shared_ptr<ResUser> m_user;
    ModelList<ResPicture> m_pictures;
    std::optional<std::string> m_title;
    std::optional<std::string> m_detail;
    bool m_isDeleted = false;
    // A count of 0 can mean no comments or no count received.
    long m_commentCount = 0;
    std::optional<kit::Date> m_addTime;
};
