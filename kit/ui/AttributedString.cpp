/*
 * Builds styled text as a list of runs, with append() as the one place that adds to it. Because
 * append() skips empty text and merges neighbours with equal attributes, text built in pieces ends
 * up with the same runs as text built at once. Equality and empty() rely on that.
 */
#include "kit/ui/AttributedString.h"

namespace kit {

bool operator==(const TextAttributes& a, const TextAttributes& b)
{
    return a.font == b.font && a.color == b.color;
}

bool operator==(const AttributedString& a, const AttributedString& b)
{
    if (a.m_runs.size() != b.m_runs.size())
        return false;
    for (size_t i = 0; i < a.m_runs.size(); ++i) {
        if (a.m_runs[i].text != b.m_runs[i].text || !(a.m_runs[i].attributes == b.m_runs[i].attributes))
            return false;
    }
    return true;
}

AttributedString::AttributedString(std::string text, TextAttributes attributes)
{
    append(std::move(text), std::move(attributes));
}

void AttributedString::append(std::string text, TextAttributes attributes)
{
    if (text.empty())
        return;
    // "Hel" and then "lo" with equal attributes become the single run "Hello".
    if (!m_runs.empty() && m_runs.back().attributes == attributes) {
        m_runs.back().text += text;
        return;
    }
    m_runs.push_back({ std::move(text), std::move(attributes) });
}

void AttributedString::append(const AttributedString& other)
{
    for (const auto& run : other.m_runs)
        append(run.text, run.attributes);
}

std::string AttributedString::string() const
{
    std::string s;
    for (const auto& run : m_runs)
        s += run.text;
    return s;
}

bool AttributedString::empty() const
{
    return m_runs.empty();
}

// Goes through append(), so the result can have fewer runs: one without a font merges with a
// neighbour that names the default font, if their colours also agree.
AttributedString AttributedString::withDefaults(const Font& font, const Color& color) const
{
    AttributedString out;
    for (const auto& run : m_runs)
        out.append(run.text, { run.attributes.font.value_or(font), run.attributes.color.value_or(color) });
    return out;
}

}
