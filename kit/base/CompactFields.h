#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

// Up to 64 optional texts of one object, by index, held sparsely: a presence mask, and the present
// texts packed in index order into one block (a width byte, the end offset of each present text
// in that width, then the text bytes), kept in the object itself while it takes at most
// InlineBytes (a team's or a league's id and names, an event's type) and allocated otherwise. An absent text
// costs its bit; an object with no present text allocates nothing. Where texts repeat the one before them (an odds record's many
// "-") and that makes the block smaller, the width byte is flagged and a bit per present text
// marks the repeats, which then take neither offset nor bytes. Reading an index is a few popcounts
// and two offset reads; setting one repacks, so an object being read from an answer fills a
// Builder and takes its build() once.
// Plain value type: copies are deep, and like any value it is not shared between threads while
// one of them writes it.
class CompactFields {
public:
    static constexpr size_t capacity = 64;

    CompactFields() = default;
    CompactFields(const CompactFields&);
    CompactFields& operator=(const CompactFields&);
    CompactFields(CompactFields&&) noexcept;
    CompactFields& operator=(CompactFields&&) noexcept;
    ~CompactFields() = default;

    bool has(size_t index) const { return index < capacity && (m_mask >> index) & 1; }
    bool empty() const { return m_mask == 0; }
    // The text at `index`, a view into this object's block valid until the next change of it (a move
    // is one).
    std::optional<std::string_view> view(size_t index) const;
    std::optional<std::string> text(size_t index) const;
    // Sets or (with none) removes the text at `index`; an index past capacity is ignored.
    void set(size_t index, std::optional<std::string_view> text);

    // Bytes of the packed block (0 when nothing is present), in the object or on the heap.
    size_t blockSize() const;
    static constexpr size_t InlineBytes = 40;

    bool operator==(const CompactFields&) const;

    // Collects texts by index, a later set of an index replacing the earlier one, and packs them into
    // one block. Texts are copied into the builder, which needs no allocation while they total
    // under inlineBytes. A builder lives on the stack of one reading; it is not copied.
    class Builder {
    public:
        static constexpr size_t inlineBytes = 512;

        Builder() = default;
        // Starts with the texts `fields` holds.
        explicit Builder(const CompactFields& fields);
        Builder(const Builder&) = delete;
        Builder& operator=(const Builder&) = delete;

        void set(size_t index, std::string_view text);
        void remove(size_t index);
        bool has(size_t index) const { return index < capacity && (m_mask >> index) & 1; }
        std::optional<std::string_view> view(size_t index) const;
        CompactFields build() const;

    private:
        const char* data() const { return m_spilled ? m_spill.data() : m_inline.data(); }

        uint64_t m_mask = 0;
        // Left uninitialised on purpose (a builder is made for every model read): an index's span
        // is read only while its bit is set in m_mask, which set() writes together with it, and
        // only the first m_used bytes of m_inline are ever read.
        std::array<uint32_t, capacity> m_begin;
        std::array<uint32_t, capacity> m_size;
        // The arena of copied texts: m_inline until it overflows, then m_spill, which keeps the
        // offsets already handed out.
        std::array<char, inlineBytes> m_inline;
        std::string m_spill;
        size_t m_used = 0;
        bool m_spilled = false;
    };

private:
    // Where the parts of the block are, worked out once per read.
    struct Layout {
        size_t width = 0; // bytes of each offset
        uint64_t repeats = 0; // which present texts repeat the one before
        size_t stored = 0; // texts with bytes of their own
        const char* offsets = nullptr;
        const char* text = nullptr;
        // The end of the text stored at `position` among those with bytes of their own.
        size_t endAt(size_t position) const;
    };
    Layout layout() const;
    const char* block() const { return m_heap ? m_heap.get() : m_inline.data(); }

    uint64_t m_mask = 0;
    // The block when it does not fit m_inline.
    std::unique_ptr<char[]> m_heap;
    // The block while it fits (meaningful only while m_mask is not 0 and m_heap is null).
    std::array<char, InlineBytes> m_inline {};
};

}
