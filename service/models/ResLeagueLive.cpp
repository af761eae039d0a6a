/*
 * Reads a league from the live feed by running the long-key reading of ResLeague and then the
 * short keys over the same fields and text slots.
 */
#include "service/models/ResLeagueLive.h"

void ResLeagueLive::readDictionary(const kit::JsonValue& dictionary)
{
    ResLeague::readDictionary(dictionary);
    readFlag(dictionary, "jc", m_isJingCai);
    readFlag(dictionary, "zc", m_isZuCai);
    readFlag(dictionary, "bd", m_isDanChang);
    readFlag(dictionary, "f", m_focus);
}

void ResLeagueLive::readTexts(const kit::JsonValue& dictionary, kit::CompactFields::Builder& texts)
{
    // Has to precede the short keys: "short_name" and "n" share one slot, and the later one is to
    // win.
    ResLeague::readTexts(dictionary, texts);
    readText(dictionary, "i", texts, IdText);
    readText(dictionary, "fn", texts, NameText);
    readText(dictionary, "n", texts, ShortNameText);
}
