#pragma once

// Splits a fuzzer's bytes into the pieces a target needs: texts cut at a separator byte, and small
// numbers taken from the front. Deterministic, so that a saved input replays the same way.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzing {

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size)
        : m_rest(reinterpret_cast<const char*>(data), size)
    {
    }

    // The text up to the next 0x01 byte (or the end), consumed with the separator.
    std::string text()
    {
        auto cut = m_rest.find('\x01');
        std::string out(m_rest.substr(0, cut));
        m_rest.remove_prefix(cut == std::string_view::npos ? m_rest.size() : cut + 1);
        return out;
    }
    // One byte as a number (0 at the end).
    uint8_t byte()
    {
        if (m_rest.empty())
            return 0;
        auto b = static_cast<uint8_t>(m_rest.front());
        m_rest.remove_prefix(1);
        return b;
    }
    // Eight bytes as a number (missing bytes are 0).
    uint64_t number()
    {
        uint64_t value = 0;
        for (int i = 0; i < 8; ++i)
            value = (value << 8) | byte();
        return value;
    }
    bool empty() const { return m_rest.empty(); }
    std::string_view rest() const { return m_rest; }

private:
    std::string_view m_rest;
};

}
