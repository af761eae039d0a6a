/*
 * Keeps the last copied text in one never destroyed instance and hands it on to the system
 * clipboard function when one is set.
 */
#include "kit/ui/Pasteboard.h"

namespace kit {

Pasteboard& Pasteboard::general()
{
    static auto* pasteboard = new Pasteboard;
    return *pasteboard;
}

void Pasteboard::setString(std::string text)
{
    m_string = std::move(text);
    if (m_systemClipboard)
        m_systemClipboard(*m_string);
}

void Pasteboard::setSystemClipboard(std::function<void(const std::string&)> clipboard)
{
    m_systemClipboard = std::move(clipboard);
}

void Pasteboard::reset()
{
    m_string.reset();
    m_systemClipboard = nullptr;
}

}
