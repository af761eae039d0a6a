#include "kit/base/CompactFields.h"

#include <bit>
#include <cstring>
#include <utility>

namespace kit {

CompactFields::CompactFields(const CompactFields& other)
    : m_mask(other.m_mask)
{
    if (other.m_block) {
        const size_t size = other.blockSize();
        m_block = std::make_unique_for_overwrite<char[]>(size);
        std::memcpy(m_block.get(), other.m_block.get(), size);
    }
}

CompactFields& CompactFields::operator=(const CompactFields& other)
{
    if (this != &other)
        *this = CompactFields(other);
    return *this;
}

CompactFields::CompactFields(CompactFields&& other) noexcept
    : m_mask(std::exchange(other.m_mask, 0))
    , m_block(std::move(other.m_block))
{
}

CompactFields& CompactFields::operator=(CompactFields&& other) noexcept
{
    m_mask = std::exchange(other.m_mask, 0);
    m_block = std::move(other.m_block);
    return *this;
}

size_t CompactFields::count() const
{
    return static_cast<size_t>(std::popcount(m_mask));
}

size_t CompactFields::endAt(size_t position) const
{
    const char* offsets = m_block.get() + 1;
    switch (width()) {
    case 1:
        return static_cast<uint8_t>(offsets[position]);
    case 2: {
        uint16_t end;
        std::memcpy(&end, offsets + 2 * position, 2);
        return end;
    }
    default: {
        uint32_t end;
        std::memcpy(&end, offsets + 4 * position, 4);
        return end;
    }
    }
}

size_t CompactFields::blockSize() const
{
    if (!m_block)
        return 0;
    const size_t n = count();
    return 1 + n * width() + endAt(n - 1);
}

std::optional<std::string_view> CompactFields::view(size_t index) const
{
    if (!has(index))
        return std::nullopt;
    const size_t position = static_cast<size_t>(std::popcount(m_mask & ((uint64_t(1) << index) - 1)));
    const size_t begin = position ? endAt(position - 1) : 0;
    return std::string_view(textBytes() + begin, endAt(position) - begin);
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
    if (!m_spilled && m_used + text.size() > inlineBytes) {
        m_spill.reserve(2 * (m_used + text.size()));
        m_spill.assign(m_inline.data(), m_used);
        m_spilled = true;
    }
    if (m_spilled)
        m_spill.append(text);
    else
        std::memcpy(m_inline.data() + m_used, text.data(), text.size());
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
    size_t total = 0;
    for (uint64_t rest = m_mask; rest; rest &= rest - 1)
        total += m_size[static_cast<size_t>(std::countr_zero(rest))];
    const size_t width = total <= UINT8_MAX ? 1 : total <= UINT16_MAX ? 2
                                                                      : 4;
    const size_t n = static_cast<size_t>(std::popcount(m_mask));
    fields.m_mask = m_mask;
    fields.m_block = std::make_unique_for_overwrite<char[]>(1 + n * width + total);
    char* block = fields.m_block.get();
    block[0] = static_cast<char>(width);
    char* offsets = block + 1;
    char* text = offsets + n * width;
    size_t end = 0;
    size_t position = 0;
    for (uint64_t rest = m_mask; rest; rest &= rest - 1, ++position) {
        const size_t index = static_cast<size_t>(std::countr_zero(rest));
        if (m_size[index])
            std::memcpy(text + end, data() + m_begin[index], m_size[index]);
        end += m_size[index];
        const uint32_t end32 = static_cast<uint32_t>(end);
        if (width == 1)
            offsets[position] = static_cast<char>(static_cast<uint8_t>(end32));
        else if (width == 2) {
            const uint16_t end16 = static_cast<uint16_t>(end32);
            std::memcpy(offsets + 2 * position, &end16, 2);
        } else
            std::memcpy(offsets + 4 * position, &end32, 4);
    }
    return fields;
}

}
