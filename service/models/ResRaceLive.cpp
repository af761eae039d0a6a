/*
 * Reads one row of the live feed into a match record, sharing the models that an earlier record
 * already built from the same text. readRow() passes its arguments to readDictionary() through a
 * thread-local pointer, because initWithDictionary(), which is called between them, is given only
 * the row. readDictionary() takes that pointer, reads the long keys and then the short ones, notes
 * each part's source text and asks for an earlier record that sent the same text. Each part is
 * then either shared from that record or read anew; without readRow() there are no earlier records
 * to share from.
 */
#include "service/models/ResRaceLive.h"

#include "service/models/ModelDescription.h"
#include "service/models/ResLeagueLive.h"
#include "service/models/ResPanKouLive.h"
#include "service/models/ResScoreLive.h"
#include "service/models/ResTeamLive.h"

#include <utility>

namespace {

// The row being read by readRow() on this thread, if any.
struct RowReading {
    // May be null: the texts are then still noted, but no part is shared.
    const ResRaceLive::EarlierParts* earlier;
    ResRaceLive::PartTexts* parts;
};
// Points at a local of readRow(), so it must not outlast that call. Being thread-local, it keeps
// rows read on different threads at the same time apart.
thread_local RowReading* currentRowReading = nullptr;

}

std::shared_ptr<ResRaceLive> ResRaceLive::readRow(const kit::JsonValue& row, const EarlierParts* earlier, PartTexts& parts)
{
    // Cleared first, so that an array reused from the row before keeps none of its texts, even
    // when this row is no object.
    parts = {};
    RowReading reading { earlier, &parts };
    currentRowReading = &reading;
    auto record = initWithDictionary(row);
    // readDictionary() has already cleared the pointer if it ran; for a row it does not run on,
    // this keeps the pointer from outliving `reading`.
    currentRowReading = nullptr;
    return record;
}

void ResRaceLive::readDictionary(const kit::JsonValue& dictionary)
{
    // Taken and cleared before anything else is read, so that another ResRaceLive read while this
    // one is in progress would be read plainly and not write into this row's parts.
    RowReading* reading = std::exchange(currentRowReading, nullptr);
    // The match level reads the row's long keys (its reading is all in readRace()); the short keys
    // read after them win where both are sent.
    BaseResponse::readDictionary(dictionary);
    const auto found = findKeys(dictionary);
    readRace(found, RowForm::Live);
    readFlag(found[ShortHaveEnoughHistoryKey], m_haveEnoughHistory);
    readInteger(found[ShortFocusKey], m_focus);
    // With readRow(): the parts' texts, and whether the earlier row sent a part as this one does.
    std::array<const ResRaceLive*, PartCount> earlier {};
    if (reading) {
        auto readPart = [&](Part part, const kit::JsonValue& value) {
            // A view, not a copy: what goes into `parts` is valid only as long as the text it
            // points into.
            const std::string_view text = value.sourceText();
            (*reading->parts)[part] = text;
            if (reading->earlier && !text.empty())
                earlier[part] = reading->earlier->recordSending(part, text);
        };
        // One index serves both as the Part and as the place in MemberPartKeys, so the two must
        // stay in the same order: 0 is HostPart and HostKey. EventsPart is handled apart because
        // its text lies one level deeper, inside the time-line object.
        for (size_t part = 0; part < EventsPart; ++part) {
            if (isDictionary(found[MemberPartKeys[part]]))
                readPart(static_cast<Part>(part), *found[MemberPartKeys[part]]);
        }
        if (isDictionary(found[EventsGraphKey])) {
            if (const auto* events = find(*found[EventsGraphKey], "events"); events && events->isArray())
                readPart(EventsPart, *events);
        }
    }
    // Parts that did not change since the last update keep their records.
    if (auto* live = found[LiveOddsKey]; isDictionary(live)) {
        // The text compared is that of the whole odds object, so both halves are shared or both
        // are read; a change in "h" alone also reads "f" again.
        if (const auto* before = earlier[LiveOddsPart]) {
            m_liveHalfPankou = before->m_liveHalfPankou;
            m_livePankou = before->m_livePankou;
        } else {
            m_liveHalfPankou = ResPanKouLive::keptRecordWithDictionary(find(*live, "h"));
            m_livePankou = ResPanKouLive::keptRecordWithDictionary(find(*live, "f"));
        }
    }
    if (auto* start = found[StartOddsKey]; isDictionary(start)) {
        if (const auto* before = earlier[StartOddsPart]) {
            m_startHalfPankou = before->m_startHalfPankou;
            m_raceStart = before->m_raceStart;
        } else {
            m_startHalfPankou = ResPanKouLive::keptRecordWithDictionary(find(*start, "h"));
            m_raceStart = ResPanKouLive::keptRecordWithDictionary(find(*start, "f"));
        }
    }
    if (const auto* before = earlier[HostPart])
        m_host = before->m_host;
    else
        readModel<ResTeam, ResTeamLive>(found[HostKey], m_host);
    if (const auto* before = earlier[AttackPart])
        m_attackData = before->m_attackData;
    else
        readModel(found[AttackKey], m_attackData);
    if (const auto* before = earlier[GuestPart])
        m_guest = before->m_guest;
    else
        readModel<ResTeam, ResTeamLive>(found[GuestKey], m_guest);
    if (const auto* before = earlier[ScorePart])
        m_liveScore = before->m_liveScore;
    else
        readModel<ResScore, ResScoreLive>(found[ShortScoreKey], m_liveScore);
    if (const auto* before = earlier[LeaguePart])
        m_league = before->m_league;
    else
        readModel<ResLeague, ResLeagueLive>(found[LeagueKey], m_league);
    // Only the events are shared here. The time-line object itself is built anew, since its text
    // outside "events" was not compared and may have changed.
    if (const auto* before = earlier[EventsPart]; before && before->m_eventsGraph)
        m_eventsGraph = ResEventsGraph::initKeepingEvents(found[EventsGraphKey], before->m_eventsGraph->events());
    else
        readModel(found[EventsGraphKey], m_eventsGraph);
}

void ResRaceLive::describe(ModelDescription& description) const
{
    ResRace::describe(description);
    description.add("statusString", statusString());
    description.add("livePankou", m_livePankou);
    description.add("attackData", m_attackData);
    description.add("liveHalfPankou", m_liveHalfPankou);
    description.add("startHalfPankou", m_startHalfPankou);
}
