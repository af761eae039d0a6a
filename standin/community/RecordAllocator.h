#pragma once

#include <cstddef>
#include <mutex>
#include <new>

namespace standin {

// The allocator of records kept for the life of the store that grow with every change (the coin
// ledger, the purchases): blocks of one size are carved from slabs of 64 KB and kept for reuse when
// freed. Taken one by one from the heap of the thread making the change, such records would sit
// between the short-lived allocations of its answers and grow that heap a page at a time (a page
// fault and a protection change, dear on a virtual machine, every few purchases). The size served
// from slabs is the first one asked of each type (a deque's blocks, a set's nodes); any other (a
// deque's map) is the ordinary heap's. Slabs are never given back.
template<typename T>
class RecordAllocator {
    static_assert(alignof(T) <= alignof(std::max_align_t));

public:
    using value_type = T;

    RecordAllocator() = default;
    template<typename U>
    RecordAllocator(const RecordAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        std::size_t bytes = count * sizeof(T);
        if (void* block = slabs().take(bytes))
            return static_cast<T*>(block);
        return static_cast<T*>(::operator new(bytes));
    }

    void deallocate(T* pointer, std::size_t count) noexcept
    {
        std::size_t bytes = count * sizeof(T);
        if (!slabs().give(pointer, bytes))
            ::operator delete(pointer);
    }

    friend bool operator==(const RecordAllocator&, const RecordAllocator&) { return true; }
    friend bool operator!=(const RecordAllocator&, const RecordAllocator&) { return false; }

private:
    class Slabs {
    public:
        // A block of `bytes` from a slab, or null when blocks of another size are served here.
        void* take(std::size_t bytes)
        {
            std::lock_guard lock(m_mutex);
            if (m_blockBytes == 0 && bytes <= MaxBlockBytes)
                m_blockBytes = (bytes + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
            if (bytes == 0 || bytes > m_blockBytes || m_blockBytes - bytes >= alignof(std::max_align_t))
                return nullptr;
            if (m_free) {
                void* block = m_free;
                m_free = m_free->next;
                return block;
            }
            if (m_left < m_blockBytes) {
                m_next = static_cast<char*>(::operator new(SlabBytes));
                m_left = SlabBytes;
            }
            void* block = m_next;
            m_next += m_blockBytes;
            m_left -= m_blockBytes;
            return block;
        }
        // Keeps a block taken here for reuse; false for one of the ordinary heap.
        bool give(void* block, std::size_t bytes)
        {
            std::lock_guard lock(m_mutex);
            if (bytes == 0 || bytes > m_blockBytes || m_blockBytes - bytes >= alignof(std::max_align_t))
                return false;
            m_free = new (block) FreeBlock { m_free };
            return true;
        }

    private:
        static constexpr std::size_t SlabBytes = 64 * 1024;
        static constexpr std::size_t MaxBlockBytes = 1024;
        struct FreeBlock {
            FreeBlock* next;
        };

        std::mutex m_mutex;
        std::size_t m_blockBytes = 0;
        FreeBlock* m_free = nullptr;
        char* m_next = nullptr;
        std::size_t m_left = 0;
    };

    // One for each type, made on first use and kept to the end of the process (records of stores
    // that outlive static objects are still given back to it).
    static Slabs& slabs()
    {
        static Slabs* kept = new Slabs;
        return *kept;
    }
};

} // namespace standin
