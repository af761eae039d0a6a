#include "standin/PopulatedMemory.h"

#include <new>

#include <sys/mman.h>

namespace standin {

namespace {

// From this size on a chunk is mapped on its own (whole pages, aligned to a page).
constexpr std::size_t MappedFrom = 64 * 1024;

}

PopulatedMemory& PopulatedMemory::instance()
{
    static auto* kept = new PopulatedMemory;
    return *kept;
}

void* PopulatedMemory::do_allocate(std::size_t bytes, std::size_t alignment)
{
    if (bytes < MappedFrom)
        return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    return mapped;
}

void PopulatedMemory::do_deallocate(void* pointer, std::size_t bytes, std::size_t alignment)
{
    if (bytes < MappedFrom)
        std::pmr::new_delete_resource()->deallocate(pointer, bytes, alignment);
    else
        munmap(pointer, bytes);
}

} // namespace standin
