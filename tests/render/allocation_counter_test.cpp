// The replaced global operator new and delete, and the counter that reads them.
#include "render/allocation_counter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#ifdef _WIN32
#include <malloc.h>  // _aligned_malloc
#endif
#include <string>
#include <thread>
#include <vector>

namespace {

// Plain values, so that reading them never allocates (nor runs a constructor).
thread_local bool tCounting = false;
thread_local long tCount = 0;

void* allocate(std::size_t size) {
    if (tCounting) ++tCount;
    if (size == 0) size = 1;
    for (;;) {
        if (void* block = std::malloc(size)) return block;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    if (tCounting) ++tCount;
    const std::size_t align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a whole number of alignments.
    const std::size_t rounded = size == 0 ? align : (size + align - 1) / align * align;
    for (;;) {
#ifdef _WIN32
        // The runtime's own aligned forms pair with _aligned_free.
        if (void* block = _aligned_malloc(rounded, align)) return block;
#else
        if (void* block = std::aligned_alloc(align, rounded)) return block;
#endif
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void release(void* block) noexcept {
    std::free(block);
}

void releaseAligned(void* block) noexcept {
#ifdef _WIN32
    _aligned_free(block);
#else
    std::free(block);
#endif
}

}  // namespace

AllocationCounter::AllocationCounter() {
    tCount = 0;
    tCounting = true;
}

AllocationCounter::~AllocationCounter() {
    tCounting = false;
}

long AllocationCounter::count() const {
    return tCount;
}

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return allocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return allocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete(void* block, std::align_val_t) noexcept { releaseAligned(block); }
void operator delete[](void* block, std::align_val_t) noexcept { releaseAligned(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { releaseAligned(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { releaseAligned(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { releaseAligned(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    releaseAligned(block);
}

namespace {

struct alignas(64) Wide {
    char bytes[64];
};

// The compiler may drop a block that nothing reads: each one is shown to this first.
const void* volatile gSeen = nullptr;
template <typename T>
T* seen(T* block) {
    gSeen = block;
    return block;
}

// Every form is counted on the thread that counts, once a call.
TEST(AllocationCounter, CountsEachFormOfNewOnce) {
    long count = 0;
    {
        AllocationCounter counter;
        delete seen(new int(1));
        delete[] seen(new int[3]);
        delete seen(new (std::nothrow) int(2));
        delete seen(new Wide());
        delete[] seen(new Wide[2]);
        std::vector<int> values(100);
        seen(values.data());
        count = counter.count();
    }
    EXPECT_EQ(count, 6);
}

// A short string lives inside its object; a longer one needs a block.
TEST(AllocationCounter, CountsWhatAStringNeeds) {
    long count = 0;
    {
        AllocationCounter counter;
        std::string shortText("model_world");
        std::string longText("world_projection and more");
        seen(shortText.data());
        seen(longText.data());
        count = counter.count();
    }
    EXPECT_EQ(count, 1);
}

// Another thread's calls, and the calls before or after a counter, are not counted.
TEST(AllocationCounter, CountsOnlyItsThreadWhileItLives) {
    std::unique_ptr<int> before(new int(1));
    long count = -1;
    {
        AllocationCounter counter;
        std::thread other([] { delete new int(2); });
        const long afterStart = counter.count();  // the thread's own state may take a block
        other.join();
        count = counter.count() - afterStart;
    }
    std::unique_ptr<int> after(new int(3));
    EXPECT_EQ(count, 0);
}

}  // namespace
