#pragma once

#include "kit/base/JsonDocument.h"

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace kit {

// Writes a document's tape value by value, in document order (a member's key before its value,
// a container's children between its opening and its closing), for the readings that do not take
// simdjson's tape: the on-demand reading, the generic one and fromJson(). Texts are kept in a
// block of their own and found by address once the document is finished.
class JsonDocument::Writer {
public:
    enum class Nulls {
        LeftOut, // as answers are read: dropped from arrays, absent (with earlier equal keys) from objects
        Kept,
    };
    explicit Writer(Nulls, size_t maximumDepth = std::numeric_limits<size_t>::max());

    void key(std::string_view);
    void null();
    void boolean(bool);
    // A number of the Integer kind, whatever its sign.
    void signedInteger(int64_t);
    void unsignedInteger(uint64_t);
    void number(double);
    void string(std::string_view);
    // False, writing nothing, beyond the maximum depth.
    bool openArray();
    bool openObject();
    void close();

    JsonDocument finish();

private:
    struct Open {
        size_t at;
        bool object;
        size_t kept;
        size_t keysFrom;
    };
    void value(uint64_t word);
    void value(uint64_t word, uint64_t next);
    bool open(char type);
    // Counts a value just written in its container.
    void kept();
    uint64_t textWord(std::string_view);

    Nulls m_nulls;
    size_t m_maximumDepth;
    std::vector<uint64_t> m_tape;
    std::vector<uint8_t> m_texts;
    std::vector<Open> m_open;
    // The key words of the members kept so far by the objects open (each object's run from its
    // keysFrom); a member later left out is marked with NoKey.
    std::vector<size_t> m_keys;
    static constexpr size_t NoKey = std::numeric_limits<size_t>::max();
    size_t m_pendingKey = NoKey;
};

}
