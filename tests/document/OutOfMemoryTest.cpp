// Opening when memory runs out: the failure reaches the caller, which tells the user; a load never
// ends as a document that is quietly empty or half read. Every allocation of this test program
// goes through the operator new below, which fails the Nth one when a test asks it to.
#include "document/SymbolFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Allocations left before one fails; below zero, none fails.
std::atomic<long> gAllocationsLeft{-1};
std::atomic<long> gAllocations{0};
} // namespace

void* operator new(std::size_t size) {
    ++gAllocations;
    if (gAllocationsLeft.load() >= 0 && gAllocationsLeft.fetch_sub(1) == 0) throw std::bad_alloc();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Asked for by code that copes without the memory (a stable sort's buffer): never failed.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

TEST(OpenOutOfMemory, AFailedAllocationFailsTheOpenAndNeverLeavesAnEmptyDocument) {
    const std::string sample = KORVANE_SAMPLES "/hydraulic-circuit.kdf";
    // The first load fills what the program keeps for good (tables, catalogs); the second one
    // allocates what every load does.
    ASSERT_TRUE(TSymbolFile().LoadFromFile(sample));
    TSymbolFile whole;
    const long before = gAllocations;
    ASSERT_TRUE(whole.LoadFromFile(sample));
    const long allocations = gAllocations - before;
    const std::string expected = whole.DumpJson();
    // A failure at each allocation of the load in turn: reading, the objects, the after-load steps.
    long failed = 0;
    for (long n = 0; n < allocations; ++n) {
        TSymbolFile doc;
        bool loaded = false, ranOut = false;
        gAllocationsLeft = n;
        try {
            loaded = doc.LoadFromFile(sample);
        } catch (const std::bad_alloc&) {
            ranOut = true;
        }
        gAllocationsLeft = -1;
        if (ranOut) {
            ++failed;
            continue;
        }
        ASSERT_TRUE(loaded) << "allocation " << n << ": " << doc.LastError();
        ASSERT_EQ(doc.DumpJson(), expected) << "allocation " << n;
    }
    EXPECT_EQ(failed, allocations) << "every allocation of the load can fail it";
}

} // namespace
