/*
 * Reads a team on top of the basic record: the follow flag and rate go to plain members, while the
 * country and icon ids go to numbered slots of the compact text store. The logo path is built on
 * demand from the icon id.
 */
#include "service/models/ResTeam.h"

#include "service/models/ModelDescription.h"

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
    // The icon id arrives as "betradar_id"; logoPath() later reads it from this same slot.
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
    // An id of "123" gives "team/b/123.png", while "a.b" gives none because of the dot. Spelling
    // out the ASCII ranges keeps the result independent of the locale.
    auto iconId = m_texts.view(IconIdText);
    if (!iconId || iconId->empty())
        return std::nullopt;
    // Only one path segment of letters, digits, "-" and "_" is taken, so nothing the server sends
    // can reach another path or host ("/", "?", "#", "..", "%"); these need no percent-encoding.
    auto allowed = [](unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_'; };
    for (unsigned char c : *iconId) {
        if (!allowed(c))
            return std::nullopt;
    }
    return "team/b/" + std::string(*iconId) + ".png";
}
