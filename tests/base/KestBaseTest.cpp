/*
 * Checks, mostly at compile time, that a class privately derived from CNonCopyable can be neither
 * copied nor moved, and that KestBase is empty and assignable.
 */
#include "CNonCopyable.h"
#include "KestBase.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

struct Owned : private CNonCopyable
{
};

static_assert(std::is_default_constructible_v<Owned>);
static_assert(!std::is_copy_constructible_v<Owned> && !std::is_copy_assignable_v<Owned>);
static_assert(!std::is_move_constructible_v<Owned> && !std::is_move_assignable_v<Owned>);

TEST(KestBase, IsEmptyAndAssignsToItself)
{
    static_assert(std::is_empty_v<KestBase>);
    KestBase a;
    const KestBase b;
    EXPECT_EQ(&(a = b), &a);
}

} // namespace
