#pragma once

#include <string>

// One notice of the notice queue: a goal, a match begin or a match end, with the text its banner
// shows. A plain value object; the queue tells notices apart by identity (the same object is never
// queued twice while pending), not by their fields. Made on the main thread; the queue reads it
// only there.
class TopNotification {
public:
    static constexpr long Goal = 1;
    static constexpr long RaceBegin = 2;
    static constexpr long RaceEnd = 3;

    TopNotification() = default;
    TopNotification(long type, std::string infoString, bool isFaved)
        : m_type(type)
        , m_infoString(std::move(infoString))
        , m_isFaved(isFaved)
    {
    }

    // Goal, RaceBegin or RaceEnd; any other value is skipped by the queue.
    long type() const { return m_type; }
    void setType(long type) { m_type = type; }
    // The text shown in the banner, as plain text.
    const std::string& infoString() const { return m_infoString; }
    void setInfoString(std::string infoString) { m_infoString = std::move(infoString); }
    // Whether the notice concerns a favourite match (a goal copies its record's flag; match begin
    // and end notices are always favourites).
    bool isFaved() const { return m_isFaved; }
    void setIsFaved(bool isFaved) { m_isFaved = isFaved; }

private:
    long m_type = 0;
    std::string m_infoString;
    bool m_isFaved = false;
};
