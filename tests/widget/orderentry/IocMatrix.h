#pragma once

// Checks a registry of factories against the table of what it must make: for the account
// kinds -1 … 4 and every slot, the class of the object Resolve makes, or nothing.

#include "CBaseIocMgr.h"

#include <QObject>

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace IocTest {

// (kind, slot) to the name of the class made there; absent: nothing is made.
using Matrix = std::map<std::pair<int, int>, std::string>;

inline std::string ClassName(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : type.name();
}

// Resolves one slot for a kind: the class made, or "" when nothing is.
using SlotResolver = std::function<std::string(int kind)>;

// For a slot of result type T: each Resolve makes a new object without parent, which the
// caller owns.
template <class T, class Mgr>
SlotResolver ResolvesTo(const Mgr& mgr, int slot)
{
    return [&mgr, slot](int kind) -> std::string {
        std::unique_ptr<T> first(mgr.template Resolve<T>(kind, slot));
        std::unique_ptr<T> second(mgr.template Resolve<T>(kind, slot));
        if (!first) {
            EXPECT_EQ(second, nullptr) << "kind " << kind << ", slot " << slot;
            return {};
        }
        EXPECT_NE(second, nullptr) << "kind " << kind << ", slot " << slot;
        EXPECT_NE(first.get(), second.get()) << "kind " << kind << ", slot " << slot << ": a cached object";
        if (const auto* object = dynamic_cast<const QObject*>(first.get())) {
            EXPECT_EQ(object->parent(), nullptr) << "kind " << kind << ", slot " << slot;
        }
        return ClassName(typeid(*first));
    };
}

// For a slot whose result class does not exist yet: nothing may be registered there.
template <class T, class Mgr>
SlotResolver ResolvesToNothing(const Mgr& mgr, int slot)
{
    return [&mgr, slot](int kind) -> std::string {
        return mgr.template Resolve<T>(kind, slot) ? "an object of a class the test does not know" : "";
    };
}

// The matrix of kinds -1 … 4 × every slot equals the expected one, and the registry's row
// table holds exactly the expected rows (a (kind, slot) listed twice fails).
inline void ExpectMatrix(const std::vector<IocRow>& rows, const std::vector<SlotResolver>& resolvers,
                         const Matrix& expected)
{
    std::set<std::pair<int, int>> seen;
    for (const IocRow& row : rows) {
        EXPECT_TRUE(seen.insert({row.kind, row.slot}).second)
            << "kind " << row.kind << ", slot " << row.slot << " is registered twice";
        EXPECT_TRUE(row.kind >= 0 && row.kind <= 3) << "kind " << row.kind;
        EXPECT_TRUE(row.slot >= 0 && row.slot < int(resolvers.size())) << "slot " << row.slot;
    }
    EXPECT_EQ(rows.size(), expected.size());

    Matrix actual;
    for (int kind = -1; kind <= 4; ++kind) {
        for (int slot = 0; slot < int(resolvers.size()); ++slot) {
            const std::string made = resolvers[slot](kind);
            if (!made.empty())
                actual[{kind, slot}] = made;
        }
    }
    EXPECT_EQ(actual, expected);
}

} // namespace IocTest
