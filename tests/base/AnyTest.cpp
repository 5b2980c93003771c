/*
 * Checks a type-erased value holder by storing functions, strings and integers in it and reading
 * them back through Cast. The tests pin that a cast needs the exact stored type, that copies own
 * their value, and that holders of different types fit in one map.
 */
#include "Any.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

struct ReqA { int id = 1; };
struct ReqB { int id = 2; };

} // namespace

TEST(Any, CastsOnlyToTheExactStoredType)
{
    ReqA a;
    const Any any(std::function<ReqA&()>([&a]() -> ReqA& { return a; }));

    // Comparing addresses proves that the stored function ran and returned the caller's own
    // object, not a copy.
    EXPECT_EQ(&any.Cast<std::function<ReqA&()>>()(), &a);

    // Another signature, a related but different type, or the plain value type: all refused.
    auto expectBadCast = [](auto&& cast) {
        try {
            cast();
            // Reached only when the cast returned normally; an exception other than std::bad_cast
            // would escape and fail the test.
            ADD_FAILURE() << "no exception";
        } catch (const std::bad_cast& error) {
            EXPECT_STREQ(error.what(), "bad cast");
        }
    };
    expectBadCast([&] { any.Cast<std::function<ReqB&()>>(); });
    expectBadCast([&] { any.Cast<std::function<const ReqA&()>>(); });
    expectBadCast([&] { any.Cast<ReqA>(); });
    // The failed casts changed nothing.
    EXPECT_EQ(&any.Cast<std::function<ReqA&()>>()(), &a);
}

TEST(Any, CopiesAreDeepAndIndependent)
{
    auto original = std::make_unique<Any>(std::string("first"));
    Any copy(*original);
    // Cast gives a reference into the holder, so this changes the stored string itself; a copy
    // sharing that storage would read "changed".
    original->Cast<std::string>() = "changed";
    EXPECT_EQ(copy.Cast<std::string>(), "first");
    original.reset();
    EXPECT_EQ(copy.Cast<std::string>(), "first");

    Any assigned(42);
    // Assignment replaces the stored type along with the value, so the int cast must now fail.
    assigned = copy;
    EXPECT_EQ(assigned.Cast<std::string>(), "first");
    EXPECT_THROW(assigned.Cast<int>(), std::bad_cast);

    // An emptied holder copies as empty and refuses every cast instead of reading nothing.
    Any moved(std::move(copy));
    const Any emptyCopy(copy);
    EXPECT_EQ(emptyCopy.Clone(), nullptr);
    EXPECT_THROW(emptyCopy.Cast<std::string>(), std::bad_cast);
    EXPECT_EQ(moved.Cast<std::string>(), "first");
}

TEST(Any, UnrelatedTypesShareOneMap)
{
    ReqA a;
    ReqB b;
    std::map<std::string, Any> factories;
    factories.emplace("a", std::function<ReqA&()>([&a]() -> ReqA& { return a; }));
    factories.emplace("b", std::function<ReqB*()>([&b] { return &b; }));

    EXPECT_EQ(factories.at("a").Cast<std::function<ReqA&()>>()().id, 1);
    EXPECT_EQ(factories.at("b").Cast<std::function<ReqB*()>>()()->id, 2);
    EXPECT_THROW(factories.at("a").Cast<std::function<ReqB*()>>(), std::bad_cast);
    EXPECT_THROW(factories.at("b").Cast<std::function<ReqA&()>>(), std::bad_cast);
}
