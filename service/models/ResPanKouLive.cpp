#include "service/models/ResPanKouLive.h"

#include "kit/base/Localization.h"

void ResPanKouLive::readDictionary(const kit::JsonValue& dictionary)
{
    ResPanKou::readDictionary(dictionary);
    const auto empty = kit::localizedString("empty");
    m_cornerHandicap = lineText(dictionary, "hcb").value_or(empty);
    m_daxiaoHandicap = lineText(dictionary, "hdx").value_or(empty);
    m_rangFenHandicap = lineText(dictionary, "hrf").value_or(empty);
    readText(dictionary, "hcbsp", m_cornerLowSp);
    readText(dictionary, "gcbsp", m_cornerUpSp);
    readText(dictionary, "hdxsp", m_daxiaoLowSp);
    readText(dictionary, "gdxsp", m_daxiaoUpSp);
    readText(dictionary, "grfsp", m_rangFenGuestSp);
    readText(dictionary, "hrfsp", m_rangfenHostSp);
}
