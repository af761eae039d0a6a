#include "service/models/ResBaseInfo.h"

#include "service/models/ModelDescription.h"

void ResBaseInfo::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    readText(dictionary, "id", m_id);
    readText(dictionary, "initial", m_initial);
    readText(dictionary, "name", m_name);
    readText(dictionary, "en_initial", m_enInitial);
    readText(dictionary, "en_name", m_enName);
    readText(dictionary, "tw_initial", m_twInitial);
    readText(dictionary, "tw_name", m_twName);
}

void ResBaseInfo::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("id", m_id);
    description.add("initial", m_initial);
    description.add("name", m_name);
    description.add("enInitial", m_enInitial);
    description.add("enName", m_enName);
    description.add("twInitial", m_twInitial);
    description.add("twName", m_twName);
}
