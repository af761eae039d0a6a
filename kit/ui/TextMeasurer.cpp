/*
 * Keeps the process-wide text measurer behind a mutex and turns plain-string measuring into the
 * attributed-string call that concrete measurers implement.
 */
#include "kit/ui/TextMeasurer.h"

#include "kit/ui/PangoTextMeasurer.h"

#include <mutex>

namespace kit {

namespace {
std::mutex g_currentMutex;
std::shared_ptr<TextMeasurer> g_current;
}

Size TextMeasurer::sizeOfText(std::string_view text, const Font& font, double maxWidth, int maximumNumberOfLines) const
{
    return sizeOfText(AttributedString(std::string(text), { font, std::nullopt }), maxWidth, maximumNumberOfLines);
}

std::shared_ptr<TextMeasurer> TextMeasurer::currentShared()
{
    std::lock_guard lock(g_currentMutex);
    // Null is both the starting state and what setCurrent(nullptr) leaves behind, so the pango
    // measurer is built on the next use, not at the reset.
    if (!g_current)
        g_current = std::make_shared<PangoTextMeasurer>();
    return g_current;
}

TextMeasurer& TextMeasurer::current()
{
    // The shared pointer is only replaced on the main thread, between uses.
    return *currentShared();
}

void TextMeasurer::setCurrent(std::shared_ptr<TextMeasurer> measurer)
{
    std::lock_guard lock(g_currentMutex);
    g_current = std::move(measurer);
}

}
