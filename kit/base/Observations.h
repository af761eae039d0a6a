#pragma once

#include "kit/base/NotificationCenter.h"

#include <string>
#include <vector>

namespace kit {

// The notification observations of one owner (a screen, a view), ended together: by removeAll()
// or when the bag is destroyed. An owner keeps its bag as a member, so its handlers may use the
// owner freely: they can never run after it.
//
//     kit::Observations m_observations;
//     m_observations.observe(kit::KeyboardWillShowNotification, [this](const kit::Notification& n) { keyboardWillShow(n); });
//
// Observations are delivered as NotificationCenter delivers them (synchronously, on the posting
// thread); the bag itself belongs to one thread, the owner's.
class Observations {
public:
    // Observations of the default centre.
    Observations();
    explicit Observations(NotificationCenter&);
    Observations(const Observations&) = delete;
    Observations& operator=(const Observations&) = delete;
    ~Observations();

    // Observes `name` (every name when empty) from `object` (any sender when null).
    void observe(std::string name, NotificationCenter::Handler handler, const void* object = nullptr);
    // Ends every observation of the bag; new ones may be added after.
    void removeAll();
    bool empty() const { return m_tokens.empty(); }
    size_t count() const { return m_tokens.size(); }

private:
    NotificationCenter& m_center;
    std::vector<ObserverToken> m_tokens;
};

}
