/*
 * Packs optional texts into one block and reads them back by index. A Builder gathers texts in an
 * arena, and build() chooses the offset width and whether to mark repeats, then writes the block.
 * Readers go through layout(), which works out from the header byte and the mask where each part
 * begins. The mask and the block must therefore always change together.
 */
#include "kit/base/CompactFields.h"

#include <bit>
#include <cstring>
#include <utility>

namespace kit {

CompactFields::CompactFields(const CompactFields& other)
    : m_mask(other.m_mask)
{
    // A heap block's length is not stored, so it is worked out from the block itself.
    if (other.m_heap) {
        const size_t size = other.blockSize();
        m_heap = std::make_unique_for_overwrite<char[]>(size);
        std::memcpy(m_heap.get(), other.m_heap.get(), size);
    } else if (m_mask) {
        m_inline = other.m_inline;
    }
}

CompactFields& CompactFields::operator=(const CompactFields& other)
{
    // The copy is complete before this object changes, so a failed allocation leaves the old value
    // in place.
    if (this != &other)
        *this = CompactFields(other);
    return *this;
}

// Clearing the source's mask makes it empty. With its heap pointer gone, a mask left set would
// have readers take its inline bytes for a block.
CompactFields::CompactFields(CompactFields&& other) noexcept
    : m_mask(std::exchange(other.m_mask, 0))
    , m_heap(std::move(other.m_heap))
{
    if (m_mask && !m_heap)
        m_inline = other.m_inline;
}

CompactFields& CompactFields::operator=(CompactFields&& other) noexcept
{
    m_mask = std::exchange(other.m_mask, 0);
    m_heap = std::move(other.m_heap);
    if (m_mask && !m_heap)
        m_inline = other.m_inline;
    return *this;
}

namespace {

// The header byte holds the offset width (1, 2 or 4) in its low three bits and the repeats flag in
// its top bit.
constexpr uint8_t widthBits = 0x07;
constexpr uint8_t repeatsFlag = 0x80;

// The low `bytes` bytes of a little-endian number.
uint64_t readLow(const char* at, size_t bytes)
{
    uint64_t value = 0;
    for (size_t i = 0; i < bytes; ++i)
        value |= uint64_t(static_cast<uint8_t>(at[i])) << (8 * i);
    return value;
}

// A mask of the bits under `position`: below(3) is 0b111. Shifting a 64-bit value by 64 is
// undefined, hence the separate case.
uint64_t below(size_t position)
{
    return position >= 64 ? ~uint64_t(0) : (uint64_t(1) << position) - 1;
}

}

CompactFields::Layout CompactFields::layout() const
{
    // Only called with a block.
    const char* at = block();
    const auto header = static_cast<uint8_t>(at[0]);
    const size_t count = static_cast<size_t>(std::popcount(m_mask));
    // One bit per present text, rounded up to bytes: 9 texts take 2.
    const size_t repeatBytes = (header & repeatsFlag) ? (count + 7) / 8 : 0;
    Layout layout;
    layout.width = header & widthBits;
    layout.repeats = readLow(at + 1, repeatBytes);
    layout.stored = count - static_cast<size_t>(std::popcount(layout.repeats));
    layout.offsets = at + 1 + repeatBytes;
    layout.text = layout.offsets + layout.stored * layout.width;
    return layout;
}

size_t CompactFields::Layout::endAt(size_t position) const
{
    // Read byte by byte, since offsets follow the header at any alignment.
    return static_cast<size_t>(readLow(offsets + width * position, width));
}

size_t CompactFields::blockSize() const
{
    if (!m_mask)
        return 0;
    const Layout packed = layout();
    // The last stored end is the length of all text bytes. At least one text is stored, because
    // the first present one is never a repeat.
    return static_cast<size_t>(packed.text - block()) + packed.endAt(packed.stored - 1);
}

std::optional<std::string_view> CompactFields::view(size_t index) const
{
    if (!has(index))
        return std::nullopt;
    const Layout block = layout();
    // The rank of the index among present ones: with indexes 2, 5 and 9 set, index 9 has position
    // 2.
    size_t position = static_cast<size_t>(std::popcount(m_mask & below(index)));
    // A text that repeats the one before it is the bytes of the nearest one stored.
    while ((block.repeats >> position) & 1)
        --position;
    // Repeats have no offset, so those before this position are subtracted. For "A", "-", "-", "B"
    // the repeats are 0b0100: position 2 steps back to 1 and reads offset 1, while position 3
    // reads offset 3 - 1 = 2.
    const size_t at = position - static_cast<size_t>(std::popcount(block.repeats & below(position)));
    const size_t begin = at ? block.endAt(at - 1) : 0;
    return std::string_view(block.text + begin, block.endAt(at) - begin);
}

std::optional<std::string> CompactFields::text(size_t index) const
{
    if (auto found = view(index))
        return std::string(*found);
    return std::nullopt;
}

void CompactFields::set(size_t index, std::optional<std::string_view> text)
{
    if (index >= capacity)
        return;
    // The builder copies every text before this block is replaced, so `text` may be a view into
    // this same object.
    Builder builder(*this);
    if (text)
        builder.set(index, *text);
    else
        builder.remove(index);
    *this = builder.build();
}

bool CompactFields::operator==(const CompactFields& other) const
{
    if (m_mask != other.m_mask)
        return false;
    // Clearing the lowest set bit each round visits the present indexes in ascending order.
    for (uint64_t rest = m_mask; rest; rest &= rest - 1) {
        const size_t index = static_cast<size_t>(std::countr_zero(rest));
        if (view(index) != other.view(index))
            return false;
    }
    return true;
}

CompactFields::Builder::Builder(const CompactFields& fields)
{
    for (uint64_t rest = fields.m_mask; rest; rest &= rest - 1) {
        const size_t index = static_cast<size_t>(std::countr_zero(rest));
        set(index, *fields.view(index));
    }
}

void CompactFields::Builder::set(size_t index, std::string_view text)
{
    if (index >= capacity)
        return;
    // The bytes used so far move to the front of the spill string, so spans already recorded stay
    // right.
    if (!m_spilled && m_used + text.size() > inlineBytes) {
        m_spill.reserve(2 * (m_used + text.size()));
        m_spill.assign(m_inline.data(), m_used);
        m_spilled = true;
    }
    if (m_spilled)
        m_spill.append(text);
    else
        std::memcpy(m_inline.data() + m_used, text.data(), text.size());
    // Setting an index again appends the new text and moves its span there; the old bytes stay in
    // the arena, and build() does not copy them.
    m_begin[index] = static_cast<uint32_t>(m_used);
    m_size[index] = static_cast<uint32_t>(text.size());
    m_used += text.size();
    m_mask |= uint64_t(1) << index;
}

void CompactFields::Builder::remove(size_t index)
{
    if (index < capacity)
        m_mask &= ~(uint64_t(1) << index);
}

std::optional<std::string_view> CompactFields::Builder::view(size_t index) const
{
    if (!has(index))
        return std::nullopt;
    return std::string_view(data() + m_begin[index], m_size[index]);
}

CompactFields CompactFields::Builder::build() const
{
    CompactFields fields;
    if (!m_mask)
        return fields;
    // Which present texts repeat the one before them (in index order), and the bytes both ways.
    uint64_t repeated = 0;
    size_t total = 0, totalOnce = 0, position = 0;
    std::optional<std::string_view> previous;
    for (uint64_t rest = m_mask; rest; rest &= rest - 1, ++position) {
        const std::string_view text = *view(static_cast<size_t>(std::countr_zero(rest)));
        total += text.size();
        // The comparison is with the nearest present text before, so absent indexes between two
        // equal texts do not break a run.
        if (previous && *previous == text)
            repeated |= uint64_t(1) << position;
        else
            totalOnce += text.size();
        previous = text;
    }
    // The largest offset equals the total of the text bytes, so that total decides the width: 255
    // fits one byte, 256 needs two.
    auto widthFor = [](size_t bytes) -> size_t {
        if (bytes <= UINT8_MAX)
            return 1;
        return bytes <= UINT16_MAX ? 2 : 4;
    };
    const size_t n = static_cast<size_t>(std::popcount(m_mask));
    const size_t r = static_cast<size_t>(std::popcount(repeated));
    const size_t plainSize = 1 + n * widthFor(total) + total;
    // Ten texts of "-" give 1 + 10 + 10 = 21 bytes plain, but 1 + 2 + 1 + 1 = 5 with nine repeats
    // marked.
    const size_t onceSize = 1 + (n + 7) / 8 + (n - r) * widthFor(totalOnce) + totalOnce;
    // Repeats are marked only where that makes the block smaller.
    const bool marked = r && onceSize < plainSize;
    // With the marks cleared, the loop below writes each present text out in full.
    if (!marked)
        repeated = 0;
    const size_t width = widthFor(marked ? totalOnce : total);
    const size_t repeatBytes = marked ? (n + 7) / 8 : 0;

    fields.m_mask = m_mask;
    const size_t size = marked ? onceSize : plainSize;
    char* block = fields.m_inline.data();
    if (size > InlineBytes) {
        fields.m_heap = std::make_unique_for_overwrite<char[]>(size);
        block = fields.m_heap.get();
    }
    block[0] = static_cast<char>(width | (marked ? repeatsFlag : 0));
    for (size_t i = 0; i < repeatBytes; ++i)
        block[1 + i] = static_cast<char>(static_cast<uint8_t>(repeated >> (8 * i)));
    char* offsets = block + 1 + repeatBytes;
    char* text = offsets + (n - static_cast<size_t>(std::popcount(repeated))) * width;
    size_t end = 0, at = 0;
    position = 0;
    for (uint64_t rest = m_mask; rest; rest &= rest - 1, ++position) {
        if ((repeated >> position) & 1)
            continue;
        const size_t index = static_cast<size_t>(std::countr_zero(rest));
        if (m_size[index])
            std::memcpy(text + end, data() + m_begin[index], m_size[index]);
        // An empty text adds no bytes but still gets an offset, equal to the end before it, which
        // keeps it present rather than absent.
        end += m_size[index];
        // Low byte first, as readLow() expects.
        for (size_t i = 0; i < width; ++i)
            offsets[width * at + i] = static_cast<char>(static_cast<uint8_t>(end >> (8 * i)));
        ++at;
    }
    return fields;
}

}
