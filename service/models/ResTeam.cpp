#include "service/models/ResTeam.h"

#include "service/models/ModelDescription.h"

#include <curl/curl.h>
#include <memory>

void ResTeam::readDictionary(const kit::JsonValue& dictionary)
{
    ResBaseInfo::readDictionary(dictionary);
    readFlag(dictionary, "focus", m_focus);
    readSingle(dictionary, "focus_rate", m_focusRate);
    readText(dictionary, "country_id", m_countryId);
    readText(dictionary, "betradar_id", m_iconId);
}

void ResTeam::describe(ModelDescription& description) const
{
    ResBaseInfo::describe(description);
    description.add("focus", m_focus);
    description.add("focusRate", m_focusRate);
    description.add("countryId", m_countryId);
    description.add("iconId", m_iconId);
}

std::optional<std::string> ResTeam::logoPath() const
{
    if (!m_iconId || m_iconId->empty())
        return std::nullopt;
    // Every byte but the unreserved letters, digits and "-._~" is escaped, so "/", "?", "#" and
    // ".." cannot leave the one segment.
    std::unique_ptr<char, decltype(&curl_free)> escaped(curl_easy_escape(nullptr, m_iconId->data(), static_cast<int>(m_iconId->size())), &curl_free);
    if (!escaped)
        return std::nullopt;
    return "team/b/" + std::string(escaped.get()) + ".png";
}
