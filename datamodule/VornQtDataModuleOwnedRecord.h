#pragma once

#include <memory>
#include <utility>

namespace Tavrel::DataModuleQt {

// Owns at most one sub-record and copies it deeply. A record that holds its sub-record
// through this keeps plain value semantics: its copies never share the sub-record, and
// the default copy and move operations are already the right ones.
template <class T>
class VornQtDataModuleOwnedRecord
{
public:
    VornQtDataModuleOwnedRecord() = default;
    explicit VornQtDataModuleOwnedRecord(std::unique_ptr<T> record)
        : m_record(std::move(record))
    {
    }

    VornQtDataModuleOwnedRecord(const VornQtDataModuleOwnedRecord& other)
        : m_record(CopyOf(other))
    {
    }
    VornQtDataModuleOwnedRecord(VornQtDataModuleOwnedRecord&& other) noexcept = default;

    VornQtDataModuleOwnedRecord& operator=(const VornQtDataModuleOwnedRecord& other)
    {
        if (this != &other)
            m_record = CopyOf(other);
        return *this;
    }
    VornQtDataModuleOwnedRecord& operator=(VornQtDataModuleOwnedRecord&& other) noexcept = default;

    ~VornQtDataModuleOwnedRecord() = default;

    T* get() const { return m_record.get(); }
    explicit operator bool() const { return m_record != nullptr; }

private:
    static std::unique_ptr<T> CopyOf(const VornQtDataModuleOwnedRecord& other)
    {
        return other.m_record ? std::make_unique<T>(*other.m_record) : nullptr;
    }

    std::unique_ptr<T> m_record;
};

} // namespace Tavrel::DataModuleQt
