#include "service/models/ResScore.h"

#include "service/models/ModelDescription.h"

void ResScore::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    kit::CompactFields::Builder texts(m_texts);
    readText(dictionary, "id", texts, IdText);
    readText(dictionary, "race_id", texts, RaceIdText);
    m_texts = texts.build();
    readInteger(dictionary, "all_corner", m_allCorner);
    readInteger(dictionary, "all_goal", m_allGoal);
    readInteger(dictionary, "guest_corner", m_guestCorner);
    readInteger(dictionary, "guest_goal", m_guestGoal);
    readInteger(dictionary, "guest_penalty", m_guestPenalty);
    readInteger(dictionary, "guest_redcard", m_guestRedCard);
    readInteger(dictionary, "guest_yellowcard", m_guestYellowCard);
    readInteger(dictionary, "host_corner", m_hostCorner);
    readInteger(dictionary, "host_goal", m_hostGoal);
    readInteger(dictionary, "host_penalty", m_hostPenalty);
    readInteger(dictionary, "host_redcard", m_hostRedCard);
    readInteger(dictionary, "host_yellowcard", m_hostYellowCard);
}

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
