/*
 * Reads the new photo's address from "photo" after the base class has read its part, and describes
 * it likewise.
 */
#include "service/models/ResProfilePhoto.h"

#include "service/models/ModelDescription.h"

void ResProfilePhoto::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    readText(dictionary, "photo", m_photo);
}

void ResProfilePhoto::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("photo", m_photo);
}
