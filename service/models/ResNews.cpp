/*
 * Fills a news post from its dictionary: plain texts and numbers directly, the author and photos
 * as models of their own, and the title and body through the HTML-decoding reader. describe()
 * lists the same eight fields under the member names, not the JSON keys.
 */
#include "service/models/ResNews.h"

#include "service/models/ModelDescription.h"
#include "service/models/ModelReading.h"

void ResNews::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    m_id = textAt(dictionary, "id");
    readModel(dictionary, "user", m_user);
    readList(dictionary, "photos", m_pictures);
    readHtmlText(dictionary, "title", m_title);
    // Inside a post this key holds the body text; in a page of posts the same key names the array.
    readHtmlText(dictionary, "dongtai", m_detail);
    readFlag(dictionary, "is_deleted", m_isDeleted);
    readInteger(dictionary, "comment_cnt", m_commentCount);
    // Asks for the eight-hour shift, unlike the update time of ResPanKou, which is read without
    // one.
    readTime(dictionary, "add_time", m_addTime, TimeShift::EightHoursBack);
}

void ResNews::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("id", m_id);
    description.add("user", m_user);
    description.add("pictures", m_pictures);
    description.add("title", m_title);
    description.add("detail", m_detail);
    description.add("isDeleted", m_isDeleted);
    description.add("commentCount", m_commentCount);
    description.add("addTime", m_addTime);
}
