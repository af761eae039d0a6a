/*
 * Reads the seven texts of a named entity into one packed block. readDictionary() owns the builder
 * and calls the virtual readTexts(), so a subclass adds its texts by overriding that step alone.
 */
#include "service/models/ResBaseInfo.h"

#include "service/models/ModelDescription.h"

void ResBaseInfo::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    // The builder starts from the current m_texts, and its result is stored only by the assignment
    // after readTexts(). A text set directly on m_texts in between would be overwritten by that
    // assignment.
    kit::CompactFields::Builder texts(m_texts);
    readTexts(dictionary, texts);
    m_texts = texts.build();
}

void ResBaseInfo::readTexts(const kit::JsonValue& dictionary, kit::CompactFields::Builder& texts)
{
    readText(dictionary, "id", texts, IdText);
    readText(dictionary, "initial", texts, InitialText);
    readText(dictionary, "name", texts, NameText);
    readText(dictionary, "en_initial", texts, EnInitialText);
    readText(dictionary, "en_name", texts, EnNameText);
    readText(dictionary, "tw_initial", texts, TwInitialText);
    readText(dictionary, "tw_name", texts, TwNameText);
}

void ResBaseInfo::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("id", id());
    description.add("initial", initial());
    description.add("name", name());
    description.add("enInitial", enInitial());
    description.add("enName", enName());
    description.add("twInitial", twInitial());
    description.add("twName", twName());
}
