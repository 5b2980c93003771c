#pragma once

#include "VornQtDataModuleResponseQuoteBase.h"

namespace Tavrel::DataModuleQt {

// The deep copies shared by every quote reply kind: a copy gets the header of its source
// and a new copy of each of the source's records, in list order, so that it shares nothing
// with the source. `Content` is the kind's record class.
template <class Content>
class VornQtDataModuleQuoteResponseKind : public VornQtDataModuleResponseQuoteBase
{
public:
    VornQtDataModuleQuoteResponseKind() = default;

    VornQtDataModuleQuoteResponseKind(const VornQtDataModuleQuoteResponseKind& other)
        : VornQtDataModuleResponseQuoteBase(other)
    {
        AppendCopiesOf(other);
    }

    VornQtDataModuleQuoteResponseKind& operator=(const VornQtDataModuleQuoteResponseKind& other)
    {
        if (this != &other) {
            VornQtDataModuleResponseQuoteBase::operator=(other);
            Clear();
            AppendCopiesOf(other);
        }
        return *this;
    }

    ~VornQtDataModuleQuoteResponseKind() override = default;

private:
    void AppendCopiesOf(const VornQtDataModuleQuoteResponseKind& source)
    {
        // A record of another class than the kind's cannot be copied as one of the kind's.
        for (const VornQtDataModuleResponseQuoteContentBase* item : source.ContentItems()) {
            if (const auto* record = dynamic_cast<const Content*>(item))
                AddContentItem(new Content(*record));
        }
    }
};

} // namespace Tavrel::DataModuleQt

// The special members every reply kind declares (defined by VORNQT_DEFINE_REPLY): an empty
// reply, the deep copy from a pointer (a null pointer gives an empty reply), the deep copy
// and assignment, and the destructor, which deletes the records.
#define VORNQT_REPLY_SPECIAL_MEMBERS(Class)                 \
    Class();                                                \
    explicit Class(const Class* other);                     \
    Class(const Class& other);                              \
    Class& operator=(const Class& other);                   \
    ~Class() override;
