#pragma once

// Base of classes whose instances have an identity of their own (pools, requests,
// translators): copying one would duplicate that identity.
class CNonCopyable
{
protected:
    CNonCopyable() = default;
    ~CNonCopyable() = default;

public:
    CNonCopyable(const CNonCopyable&) = delete;
    CNonCopyable& operator=(const CNonCopyable&) = delete;
};
