#pragma once

#include "VornQtDataModuleRecordText.h"

#include <utility>

// Out-of-line definitions shared by every record and reply class of the quote kinds, so
// that all of them copy, convert from a pointer and print in the same way.

// A record: default, from its field struct, copying from a pointer (null gives the
// defaults), member-wise copy and move, and its text built from its field table.
#define VORNQT_DEFINE_RECORD(Class)                                                \
    Class::Class() = default;                                                      \
    Class::Class(Fields fields)                                                    \
        : m_fields(std::move(fields))                                              \
    {                                                                              \
    }                                                                              \
    Class::Class(const Class* other)                                               \
        : Class(other != nullptr ? *other : Class())                               \
    {                                                                              \
    }                                                                              \
    Class::Class(const Class& other) = default;                                    \
    Class::Class(Class&& other) noexcept = default;                                \
    Class& Class::operator=(const Class& other) = default;                         \
    Class& Class::operator=(Class&& other) noexcept = default;                     \
    Class::~Class() = default;                                                     \
    QString Class::ToString() const                                                \
    {                                                                              \
        return ::Tavrel::DataModuleQt::VornQtDataModuleRecordText::Of(m_fields);   \
    }

// A reply kind without members of its own: the deep copies come from its kind base.
#define VORNQT_DEFINE_REPLY(Class)                                                 \
    Class::Class() = default;                                                      \
    Class::Class(const Class* other)                                               \
        : Class(other != nullptr ? *other : Class())                               \
    {                                                                              \
    }                                                                              \
    Class::Class(const Class& other) = default;                                    \
    Class& Class::operator=(const Class& other) = default;                         \
    Class::~Class() = default;
