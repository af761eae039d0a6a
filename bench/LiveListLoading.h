#pragma once

#include "bench/AnswerServing.h"
#include "kit/base/RunLoop.h"
#include "races/LiveBroadcastViewController.h"

#include <string>

// Fills a live list shown in a window as the app does: its first full load, through its own
// request, answered in-process with the feed text (bench/AnswerServing.h). Runs the main loop until
// the list holds the matches (its load starts 0.25 s after it is shown); false when they did not
// come.
inline bool loadLiveList(const LiveBroadcastViewController& list, const std::string& feedText)
{
    if (!benchsupport::serveAnswer("score.json", feedText))
        return false;
    return kit::RunLoop::main().runUntil([&] { return list.originalRaces() && !list.originalRaces()->empty(); }, 30.0);
}
