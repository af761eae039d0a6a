/*
 * Holds either a success or an Error, so that a function can return both through one type. The
 * general template keeps them in a variant, where index 0 means success; the void form needs only
 * an optional error.
 */
#pragma once

#include "kit/base/Error.h"

#include <cassert>
#include <utility>
#include <variant>

namespace kit {

// A value or an error. Access to the wrong alternative asserts; callers test first.
template<typename T>
class [[nodiscard]] Result {
public:
    // Both constructors are implicit, so a function can return a plain value or an Error directly.
    Result(T value)
        : m_storage(std::in_place_index<0>, std::move(value))
    {
    }
    Result(Error error)
        : m_storage(std::in_place_index<1>, std::move(error))
    {
    }

    bool ok() const { return m_storage.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() &
    {
        assert(ok());
        return std::get<0>(m_storage);
    }
    const T& value() const&
    {
        assert(ok());
        return std::get<0>(m_storage);
    }
    T&& value() &&
    {
        assert(ok());
        // Moves the value out of a temporary Result, which also lets move-only types through.
        return std::get<0>(std::move(m_storage));
    }
    // Copies the stored value; the fallback is built by the caller even when it goes unused.
    T valueOr(T fallback) const { return ok() ? std::get<0>(m_storage) : std::move(fallback); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const Error& error() const
    {
        assert(!ok());
        return std::get<1>(m_storage);
    }

private:
    std::variant<T, Error> m_storage;
};

// Success carries no data here, so a default-constructed Result<void> is a success.
template<>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error)
        : m_error(std::move(error))
    {
    }
    bool ok() const { return !m_error.has_value(); }
    explicit operator bool() const { return ok(); }
    const Error& error() const
    {
        assert(!ok());
        return *m_error;
    }

private:
    std::optional<Error> m_error;
};

}
