// The object model's collections read their owner's list in place: a report's
// loop over Count and Item(i) then costs a constant per access, however long
// the list. Counted in bytes allocated, which a copy of the list would show.
#include "automation/AutomationObjects.h"
#include "documents/ProjectDoc.h"
#include "documents/ScanItemComponent.h"
#include "documents/TokenDoc.h"
#include "tests/automation/Script.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{

std::atomic<std::size_t> g_allocatedBytes{0};

} // namespace

void* operator new(std::size_t size)
{
    g_allocatedBytes.fetch_add(size, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace orv
{
namespace
{

constexpr int kListSize = 4000;

// Bytes allocated by reading Count and every Item once more, after a first
// walk has made the item wrappers.
std::size_t BytesPerAccess(IDispatch* collection)
{
    const auto walk = [&] {
        const int32_t count = test::Int(collection, "Count");
        for (int32_t i = 1; i <= count; ++i)
            (void)test::Item(collection, i);
        return count;
    };
    EXPECT_EQ(walk(), kListSize);
    const std::size_t before = g_allocatedBytes.load();
    const int32_t count = walk();
    return (g_allocatedBytes.load() - before) / std::size_t(count + 1);
}

TEST(CollectionCost, ReportsQuadraticInScanItems_AccessDoesNotCopyTheList)
{
    CProjectDoc scanSet;
    for (int i = 0; i < kListSize; ++i)
        scanSet.InsertItem(
            size_t(i), std::make_shared<CScanItem>(CreateItemComponent("/nowhere/f" + std::to_string(i) + ".c", false),
                                                   itemTopLevel));
    CTokenDoc tokenSet;
    for (int i = 0; i < kListSize; ++i)
    {
        auto token = std::make_shared<CToken>();
        token->SetName("t" + std::to_string(i));
        tokenSet.InsertToken(size_t(i), token);
    }
    const struct
    {
        const char* name;
        CDocument* owner;
        const char* member;
    } cases[] = {
        {"ScanSet items", &scanSet, "Items"},
        {"TokenSet tokens", &tokenSet, "Tokens"},
    };
    // A copy of the list is kListSize shared pointers per access.
    const std::size_t oneCopy = kListSize * sizeof(std::shared_ptr<void>);
    for (const auto& c : cases)
    {
        const auto collection = test::GetObject(WrapDocument(c.owner).Get(), c.member);
        ASSERT_TRUE(collection) << c.name;
        EXPECT_LT(BytesPerAccess(collection.Get()), oneCopy / 16) << c.name;
    }
}

} // namespace
} // namespace orv
