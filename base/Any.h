#pragma once

#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

// Holds one copyable value of any type and gives it back only as exactly that type.
// Copies are deep: every copy owns its own clone of the value.
class Any
{
public:
    struct Base
    {
        virtual ~Base() = default;
        virtual std::unique_ptr<Base> Clone() const = 0;
    };

    template <class T>
    struct Derived : Base
    {
        template <class U>
        explicit Derived(U&& value) : m_value(std::forward<U>(value)) {}

        std::unique_ptr<Base> Clone() const override { return std::make_unique<Derived<T>>(m_value); }

        T m_value;
    };

    // Thrown by Cast when the requested type is not the stored one.
    class BadCast : public std::bad_cast
    {
    public:
        const char* what() const noexcept override { return "bad cast"; }
    };

    Any() : m_type(typeid(void)) {}

    template <class U, class = std::enable_if_t<!std::is_same_v<std::decay_t<U>, Any>>>
    Any(U&& value)
        : m_holder(std::make_unique<Derived<std::decay_t<U>>>(std::forward<U>(value)))
        , m_type(typeid(std::decay_t<U>))
    {
    }

    Any(const Any& other) : m_holder(other.Clone()), m_type(other.m_type) {}
    Any(Any&& other) noexcept = default;

    Any& operator=(const Any& other)
    {
        Any copy(other);
        std::swap(m_holder, copy.m_holder);
        std::swap(m_type, copy.m_type);
        return *this;
    }
    Any& operator=(Any&& other) noexcept = default;

    ~Any() = default;

    std::unique_ptr<Base> Clone() const { return m_holder ? m_holder->Clone() : nullptr; }

    // The value as exactly the stored type (not a base class, not a convertible type);
    // throws Any::BadCast ("bad cast") otherwise, leaving the holder as it was.
    template <class U>
    U& Cast()
    {
        return const_cast<U&>(static_cast<const Any&>(*this).Cast<U>());
    }

    template <class U>
    const U& Cast() const
    {
        if (m_type != std::type_index(typeid(U)))
            throw BadCast();
        auto* derived = dynamic_cast<const Derived<U>*>(m_holder.get());
        if (!derived)
            throw BadCast();
        return derived->m_value;
    }

private:
    std::unique_ptr<Base> m_holder;
    std::type_index m_type;
};
