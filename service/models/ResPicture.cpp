/*
 * Reads a photo's two addresses from the one-letter keys "f" for the full picture and "t" for the
 * thumbnail, and describes them under their full names.
 */
#include "service/models/ResPicture.h"

#include "service/models/ModelDescription.h"
#include "service/models/ModelReading.h"

void ResPicture::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    m_original = textAt(dictionary, "f");
    m_thumbnail = textAt(dictionary, "t");
}

void ResPicture::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("original", m_original);
    description.add("thumbnail", m_thumbnail);
}
