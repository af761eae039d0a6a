#pragma once

#include <functional>
#include <optional>
#include <string>

namespace kit {

class TestHooks;

// The general pasteboard for text: what the app copies is kept here and, when the host gave the
// desktop's clipboard (SdlHost), put on it too, so that other programs can paste it. Main thread.
class Pasteboard {
public:
    static Pasteboard& general();

    // The text last copied; none before anything was.
    const std::optional<std::string>& string() const { return m_string; }
    void setString(std::string);

    // Where copied text also goes: the desktop's clipboard (none: the app's own only).
    void setSystemClipboard(std::function<void(const std::string&)>);

private:
    friend class TestHooks;
    // Empty, with no desktop clipboard.
    void reset();

    Pasteboard() = default;

    std::optional<std::string> m_string;
    std::function<void(const std::string&)> m_systemClipboard;
};

}
