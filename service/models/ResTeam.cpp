#include "service/models/ResTeam.h"

#include "service/models/ModelDescription.h"

#include <curl/curl.h>
#include <memory>

void ResTeam::readDictionary(const kit::JsonValue& dictionary)
{
    ResBaseInfo::readDictionary(dictionary);
    readFlag(dictionary, "focus", m_focus);
    readSingle(dictionary, "focus_rate", m_focusRate);
}

void ResTeam::readTexts(const kit::JsonValue& dictionary, kit::CompactFields::Builder& texts)
{
    ResBaseInfo::readTexts(dictionary, texts);
    readText(dictionary, "country_id", texts, CountryIdText);
    readText(dictionary, "betradar_id", texts, IconIdText);
}

void ResTeam::describe(ModelDescription& description) const
{
    ResBaseInfo::describe(description);
    description.add("focus", m_focus);
    description.add("focusRate", m_focusRate);
    description.add("countryId", countryId());
    description.add("iconId", iconId());
}

std::optional<std::string> ResTeam::logoPath() const
{
    auto iconId = m_texts.view(IconIdText);
    if (!iconId || iconId->empty())
        return std::nullopt;
    // Every byte but the unreserved letters, digits and "-._~" is escaped, so "/", "?", "#" and
    // ".." cannot leave the one segment.
    std::unique_ptr<char, decltype(&curl_free)> escaped(curl_easy_escape(nullptr, iconId->data(), static_cast<int>(iconId->size())), &curl_free);
    if (!escaped)
        return std::nullopt;
    return "team/b/" + std::string(escaped.get()) + ".png";
}
