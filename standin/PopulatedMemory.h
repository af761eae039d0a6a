#pragma once

#include <cstddef>
#include <memory_resource>

namespace standin {

// The upstream of the records' pools (RecordAllocator): large chunks are mapped with their pages
// made at once, in one call, rather than one page fault at a time as the records first touch
// them (a fault is dear on a virtual machine, and the ledger alone fills a page every few
// purchases). Small requests go to the heap. It keeps no state of its own, so any thread may use
// it.
class PopulatedMemory : public std::pmr::memory_resource {
public:
    // The one every pool uses, kept to the end of the process.
    static PopulatedMemory& instance();

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void* pointer, std::size_t bytes, std::size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
};

} // namespace standin
