#pragma once

#include "standin/PopulatedMemory.h"

#include <cstddef>
#include <memory_resource>
#include <mutex>

namespace standin {

// The allocator of records kept for the life of the world that grow with its use (the coin
// ledger, the purchases, the odds of a match first asked for): blocks come from a pool of the
// standard library's (chunks carved into blocks of a few sizes up to 64 KB, freed blocks handed
// out again), one for each type of block. Taken one by one from the heap of the thread making the
// change, such records would sit between the short-lived allocations of its answers and grow that
// heap a page at a time (a page fault and a protection change, dear on a virtual machine, every
// few purchases). The pool's chunks are never given back; the large ones come with their pages
// made (PopulatedMemory).
template<typename T>
class RecordAllocator {
public:
    using value_type = T;

    RecordAllocator() = default;
    template<typename U>
    RecordAllocator(const RecordAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        std::lock_guard lock(pool().mutex);
        return static_cast<T*>(pool().resource.allocate(count * sizeof(T), alignof(T)));
    }

    void deallocate(T* pointer, std::size_t count) noexcept
    {
        std::lock_guard lock(pool().mutex);
        pool().resource.deallocate(pointer, count * sizeof(T), alignof(T));
    }

    friend bool operator==(const RecordAllocator&, const RecordAllocator&) { return true; }
    friend bool operator!=(const RecordAllocator&, const RecordAllocator&) { return false; }

private:
    struct Pool {
        std::mutex mutex;
        std::pmr::unsynchronized_pool_resource resource { std::pmr::pool_options { 0, 64 * 1024 }, &PopulatedMemory::instance() };
    };

    // One for each type, made on first use and kept to the end of the process (records of stores
    // that outlive static objects are still given back to it).
    static Pool& pool()
    {
        static Pool* kept = new Pool;
        return *kept;
    }
};

} // namespace standin
