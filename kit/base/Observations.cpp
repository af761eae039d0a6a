#include "kit/base/Observations.h"

namespace kit {

Observations::Observations()
    : Observations(NotificationCenter::defaultCenter())
{
}

Observations::Observations(NotificationCenter& center)
    : m_center(center)
{
}

Observations::~Observations()
{
    removeAll();
}

void Observations::observe(std::string name, NotificationCenter::Handler handler, const void* object)
{
    m_tokens.push_back(m_center.addObserver(this, std::move(name), object, std::move(handler)));
}

void Observations::removeAll()
{
    // Moved out first: a handler being delivered may end the bag it belongs to.
    auto tokens = std::move(m_tokens);
    m_tokens.clear();
    tokens.clear();
}

}
