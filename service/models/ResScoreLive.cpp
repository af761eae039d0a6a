#include "service/models/ResScoreLive.h"

#include "service/models/KeyLookup.h"

void ResScoreLive::readDictionary(const kit::JsonValue& dictionary)
{
    // The long keys and the short ones in one pass; the short ones are read after, so they win.
    static constexpr KeyLookup<ScoreKeyCount + 8> keys(joinKeys(scoreKeyNames, std::array<std::string_view, 8> { "gc", "gg", "gr", "gy", "hc", "hg", "hr", "hy" }));
    const auto found = keys.find(dictionary);
    BaseResponse::readDictionary(dictionary);
    readScore(std::span(found).first<ScoreKeyCount>());
    readInteger(found[ScoreKeyCount + 0], m_guestCorner);
    readInteger(found[ScoreKeyCount + 1], m_guestGoal);
    readInteger(found[ScoreKeyCount + 2], m_guestRedCard);
    readInteger(found[ScoreKeyCount + 3], m_guestYellowCard);
    readInteger(found[ScoreKeyCount + 4], m_hostCorner);
    readInteger(found[ScoreKeyCount + 5], m_hostGoal);
    readInteger(found[ScoreKeyCount + 6], m_hostRedCard);
    readInteger(found[ScoreKeyCount + 7], m_hostYellowCard);
}
