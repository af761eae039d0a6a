/*
 * Reads a product that has a price in coins and describes it. Several members differ in name from
 * their keys, such as m_isNeedAddress from "require_address", and the description uses the member
 * names.
 */
#include "service/models/ResExProduct.h"

#include "service/models/ModelDescription.h"
#include "service/models/ModelReading.h"

void ResExProduct::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    readText(dictionary, "id", m_id);
    readText(dictionary, "banner", m_bannerUrl);
    readFlag(dictionary, "require_address", m_isNeedAddress);
    readText(dictionary, "image", m_imageUrl);
    readInteger(dictionary, "coin", m_coin);
    readText(dictionary, "name", m_name);
    // The description alone has its character references decoded, so "A &amp; B" becomes "A & B";
    // the name is read as plain text.
    readHtmlText(dictionary, "desc", m_desc);
}

void ResExProduct::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("id", m_id);
    description.add("bannerUrl", m_bannerUrl);
    description.add("isNeedAddress", m_isNeedAddress);
    description.add("imageUrl", m_imageUrl);
    description.add("coin", m_coin);
    description.add("name", m_name);
    description.add("desc", m_desc);
}
