#pragma once

#include "Any.h"

#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

// One registration of a registry's row table: the factory of one slot for one account
// kind. The factory is a std::function<T*()> of the slot's result type T.
struct IocRow
{
    int kind = -1;
    int slot = -1;
    Any factory;
};

// The row that makes a new Concrete, with no parent, as the slot's result type T.
template <class T, class Concrete>
IocRow MakeIocRow(int kind, int slot)
{
    static_assert(std::is_convertible_v<Concrete*, T*>, "the class must be a result of the slot");
    return {kind, slot, Any(std::function<T*()>([]() -> T* { return new Concrete(nullptr); }))};
}

// A registry of factories per slot (E, N slots) and account kind, so that the trade side
// never switches on the account kind to pick a class. A slot holds one factory per
// account-kind text ("0" … "3"); Resolve runs it and hands the new parentless object to
// the caller, who owns it.
//
// The derived registry runs RegisterAll from its own constructor, once the base is
// complete, and changes nothing afterwards. GUI thread only.
template <class E, int N>
class CBaseIocMgr
{
    static_assert(std::is_enum_v<E>, "slots are an enumeration");
    static_assert(N > 0, "a registry has slots");

public:
    using Slot = E;
    static constexpr int SlotCount = N;

    // Stores the factory under the key in the slot's container. A slot outside 0 … N-1 is
    // ignored; a key already present keeps its first factory.
    template <class T>
    void Register(int slot, const std::string& key, std::function<T*()> factory)
    {
        Store(slot, key, Any(std::move(factory)));
    }

    // A new object from the factory registered for the account kind in the slot, or null
    // when there is none. A factory of another result type than T is reported as a bad
    // cast and creates nothing.
    template <class T>
    T* Resolve(int kind, int slot) const
    {
        const auto found = m_slots.find(slot);
        if (found == m_slots.end())
            return nullptr;
        const std::shared_ptr<const Container> container = found->second;
        const std::string key = KeyOf(kind);
        const auto entry = container->find(key);
        if (entry == container->end())
            return nullptr;
        const std::function<T*()>* factory = nullptr;
        try {
            factory = &entry->second.template Cast<std::function<T*()>>();
        } catch (const Any::BadCast&) {
            qWarning("CBaseIocMgr: bad cast: the factory of slot %d, key \"%s\" makes another type",
                     slot, key.c_str());
            return nullptr;
        }
        return *factory ? (*factory)() : nullptr;
    }

    // The key of an account kind: its decimal text.
    static std::string KeyOf(int kind) { return std::to_string(kind); }

protected:
    CBaseIocMgr()
    {
        for (int slot = 0; slot < N; ++slot)
            m_slots.emplace(slot, std::make_shared<Container>());
    }
    // Not virtual: registries live until the process ends and are never deleted through
    // this base.
    ~CBaseIocMgr() = default;

    CBaseIocMgr(const CBaseIocMgr&) = delete;
    CBaseIocMgr& operator=(const CBaseIocMgr&) = delete;

    // Registers every factory of the registry.
    virtual void RegisterAll() = 0;

    // Registers the rows of a row table.
    void RegisterRows(const std::vector<IocRow>& rows)
    {
        for (const IocRow& row : rows)
            Store(row.slot, KeyOf(row.kind), row.factory);
    }

private:
    using Container = std::map<std::string, Any>;

    void Store(int slot, const std::string& key, Any factory)
    {
        const auto found = m_slots.find(slot);
        if (found != m_slots.end())
            found->second->emplace(key, std::move(factory));
    }

    std::map<int, std::shared_ptr<Container>> m_slots;
};
