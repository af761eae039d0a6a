/*
 * Fills the seven odds histories of a match, each from its own key of the same dictionary, and
 * lists them for the description. The base class runs first in both methods.
 */
#include "service/models/ResPanKouData.h"

#include "service/models/ModelDescription.h"

void ResPanKouData::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    readList(dictionary, "rangfen", m_rangPanKouData);
    // The half lists have the same element types as the full ones, so a swapped key or member
    // would still compile and show first-half odds as full-match odds.
    readList(dictionary, "half_rangfen", m_halfRangPanKouData);
    readList(dictionary, "daxiao", m_daXiaoPanKouData);
    readList(dictionary, "half_daxiao", m_halfDaXiaoPanKouData);
    readList(dictionary, "corner", m_cornerPanKouData);
    readList(dictionary, "half_corner", m_halfCornerPanKouData);
    // The win-draw-lose history comes under "bet", and has no first-half list beside it.
    readList(dictionary, "bet", m_winLosePanKouData);
}

void ResPanKouData::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("rangPanKouData", m_rangPanKouData);
    description.add("halfRangPanKouData", m_halfRangPanKouData);
    description.add("daXiaoPanKouData", m_daXiaoPanKouData);
    description.add("halfDaXiaoPanKouData", m_halfDaXiaoPanKouData);
    description.add("cornerPanKouData", m_cornerPanKouData);
    description.add("halfCornerPanKouData", m_halfCornerPanKouData);
    description.add("winLosePanKouData", m_winLosePanKouData);
}
