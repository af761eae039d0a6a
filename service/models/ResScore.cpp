/*
 * Reads a score record in two steps: one lookup finds all the long keys, then readScore() stores
 * the values by their position in scoreKeyNames. The split lets the live form run its own lookup,
 * with more keys, and still use readScore().
 */
#include "service/models/ResScore.h"

#include "service/models/KeyLookup.h"
#include "service/models/ModelDescription.h"

void ResScore::readDictionary(const kit::JsonValue& dictionary)
{
    static constexpr KeyLookup<ScoreKeyCount> keys(scoreKeyNames);
    BaseResponse::readDictionary(dictionary);
    readScore(keys.find(dictionary));
}

// The indexes are positions in scoreKeyNames: found[5] is "guest_goal" and goes to m_guestGoal.
// Moving a name there without moving its line here would store a value in the wrong field, with no
// error from the compiler.
void ResScore::readScore(std::span<const kit::JsonValue* const, ScoreKeyCount> found)
{
    // Both ids are gathered in the builder and reach m_texts only with build(). A key that was not
    // sent has a null entry, so it is tested before it is dereferenced; readInteger() is given the
    // pointer itself.
    kit::CompactFields::Builder texts(m_texts);
    if (found[0])
        readText(*found[0], texts, IdText);
    if (found[1])
        readText(*found[1], texts, RaceIdText);
    m_texts = texts.build();
    readInteger(found[2], m_allCorner);
    readInteger(found[3], m_allGoal);
    readInteger(found[4], m_guestCorner);
    readInteger(found[5], m_guestGoal);
    readInteger(found[6], m_guestPenalty);
    readInteger(found[7], m_guestRedCard);
    readInteger(found[8], m_guestYellowCard);
    readInteger(found[9], m_hostCorner);
    readInteger(found[10], m_hostGoal);
    readInteger(found[11], m_hostPenalty);
    readInteger(found[12], m_hostRedCard);
    readInteger(found[13], m_hostYellowCard);
}

// The ids go through their getters because the packed block has no separate member for each.
void ResScore::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("id", id());
    description.add("raceId", raceId());
    description.add("allCorner", m_allCorner);
    description.add("allGoal", m_allGoal);
    description.add("guestCorner", m_guestCorner);
    description.add("guestGoal", m_guestGoal);
    description.add("guestPenalty", m_guestPenalty);
    description.add("guestRedCard", m_guestRedCard);
    description.add("guestYellowCard", m_guestYellowCard);
    description.add("hostCorner", m_hostCorner);
    description.add("hostGoal", m_hostGoal);
    description.add("hostPenalty", m_hostPenalty);
    description.add("hostRedCard", m_hostRedCard);
    description.add("hostYellowCard", m_hostYellowCard);
}
