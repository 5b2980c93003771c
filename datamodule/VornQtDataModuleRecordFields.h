#pragma once

#include "VornQtDataModuleOwnedRecord.h"

#include <list>
#include <string>
#include <vector>

namespace Tavrel::DataModuleQt {

template <class Content>
class VornQtDataModuleQuoteResponseKind;

// How a record's getter hands a field out: by value (strings and lists as copies), a list kept
// in one block (std::vector) as a std::list like the other lists, and an owned sub-record as
// its pointer, which stays owned by the record.
template <class T>
struct VornQtDataModuleFieldTraits
{
    using Value = T;
    static Value Get(const T& field) { return field; }
    static void Reset(T& field) { field = T{}; }
};

// Texts and lists keep their storage when a reused record is emptied.
template <>
struct VornQtDataModuleFieldTraits<std::string>
{
    using Value = std::string;
    static Value Get(const std::string& field) { return field; }
    static void Reset(std::string& field) { field.clear(); }
};

template <class T>
struct VornQtDataModuleFieldTraits<std::vector<T>>
{
    using Value = std::list<T>;
    static Value Get(const std::vector<T>& field) { return Value(field.begin(), field.end()); }
    static void Reset(std::vector<T>& field) { field.clear(); }
};

template <class T>
struct VornQtDataModuleFieldTraits<VornQtDataModuleOwnedRecord<T>>
{
    using Value = T*;
    static Value Get(const VornQtDataModuleOwnedRecord<T>& field) { return field.get(); }
    static void Reset(VornQtDataModuleOwnedRecord<T>& field) { field = VornQtDataModuleOwnedRecord<T>(); }
};

} // namespace Tavrel::DataModuleQt

// Every record lists its fields once, in a table macro of the form
//     #define SOME_RECORD_FIELDS(X) X(type, Name, "label") X(...) ...
// in the order of the record's text. The field struct, the getters (Get<Name>), the
// member-wise copies and the text dump are all generated from that one table, so they
// cannot drift apart. A null label keeps a field out of the text.

#define VORNQT_RECORD_MEMBER(type, name, label) type name{};
#define VORNQT_RECORD_VISIT(type, name, label) visitor(#name, label, name);
#define VORNQT_RECORD_RESET(type, name, label) ::Tavrel::DataModuleQt::VornQtDataModuleFieldTraits<type>::Reset(name);
#define VORNQT_RECORD_GETTER(type, name, label)                                                  \
    ::Tavrel::DataModuleQt::VornQtDataModuleFieldTraits<type>::Value Get##name() const          \
    {                                                                                            \
        return ::Tavrel::DataModuleQt::VornQtDataModuleFieldTraits<type>::Get(m_fields.name);    \
    }
#define VORNQT_RECORD_SETTER(type, name, label) \
    void Set##name(type value) { m_fields.name = value; }

// The plain field struct of a record: what a decoder fills, and what the record is built from.
// Visit calls visitor(name, label, value) for every field in table order; Reset gives every
// field its default again.
#define VORNQT_RECORD_FIELDS(TABLE)                            \
    struct Fields                                              \
    {                                                          \
        TABLE(VORNQT_RECORD_MEMBER)                            \
        template <class Visitor>                               \
        void Visit(Visitor&& visitor) const                    \
        {                                                      \
            TABLE(VORNQT_RECORD_VISIT)                         \
        }                                                      \
        void Reset() { TABLE(VORNQT_RECORD_RESET) }            \
    };

// The special members every record class declares (defined by VORNQT_DEFINE_RECORD): default
// construction, construction from the field struct, copying construction from a pointer (a
// null pointer gives the defaults), member-wise copy and move, and the destructor. The reply
// kinds overwrite the fields of a record they reuse.
#define VORNQT_RECORD_SPECIAL_MEMBERS(Class)                \
    template <class>                                        \
    friend class ::Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseKind; \
    Class();                                                \
    explicit Class(Fields fields);                          \
    explicit Class(const Class* other);                     \
    Class(const Class& other);                              \
    Class(Class&& other) noexcept;                          \
    Class& operator=(const Class& other);                   \
    Class& operator=(Class&& other) noexcept;               \
    ~Class();
