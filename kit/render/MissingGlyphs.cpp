#include "kit/render/MissingGlyphs.h"

#include <algorithm>
#include <mutex>

namespace kit {

namespace {

// A bound on what is kept: a screen that draws boxes shows it in its first few texts.
constexpr size_t MaxTexts = 64;

std::mutex& lock()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<std::string>& recorded()
{
    static std::vector<std::string> texts;
    return texts;
}

}

void MissingGlyphs::note(std::string_view text)
{
    std::lock_guard guard(lock());
    auto& texts = recorded();
    if (texts.size() < MaxTexts && std::find(texts.begin(), texts.end(), text) == texts.end())
        texts.emplace_back(text);
}

std::vector<std::string> MissingGlyphs::texts()
{
    std::lock_guard guard(lock());
    return recorded();
}

void MissingGlyphs::clear()
{
    std::lock_guard guard(lock());
    recorded().clear();
}

}
