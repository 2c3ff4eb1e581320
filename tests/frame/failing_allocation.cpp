// Kept in a translation unit of its own so that no caller sees the bodies:
// the compiler would otherwise pair an inlined free with a call of new.
#include "tests/frame/failing_allocation.h"

#include <cstdlib>
#include <new>

namespace {
long fail_countdown = 0;  // the call that fails, counted from 1; 0: none
long made = 0;
long live = 0;

void give_back(void* block) {
    if (block) {
        --live;
        std::free(block);
    }
}
}  // namespace

void fail_next_allocation() { fail_allocation(1); }
void fail_allocation(long n) { fail_countdown = n; }
long allocations_made() { return made; }
long allocations_live() { return live; }

// Every form of the plain and array allocation functions is replaced, so
// that what one of them allocates is always given back by its own partner.
void* operator new(std::size_t size) {
    ++made;
    if (fail_countdown > 0 && --fail_countdown == 0)
        throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        ++live;
        return block;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block) noexcept { give_back(block); }
void operator delete[](void* block) noexcept { give_back(block); }
void operator delete(void* block, std::size_t) noexcept { give_back(block); }
void operator delete[](void* block, std::size_t) noexcept { give_back(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { give_back(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { give_back(block); }
