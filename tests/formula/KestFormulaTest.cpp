/*
 * Pins KestFormula as a type without state whose copy and move assignment return the left-hand
 * object.
 */
#include "KestFormula.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

TEST(KestFormula, IsEmptyAndAssignsToItself)
{
    static_assert(std::is_empty_v<KestFormula>);
    KestFormula a;
    KestFormula b;
    EXPECT_EQ(&(a = b), &a);
    EXPECT_EQ(&(a = std::move(b)), &a);
}
