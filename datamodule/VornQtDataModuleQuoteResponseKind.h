#pragma once

#include "VexaDataModuleQuoteResponseBase.h"
#include "VexaDataModuleQuoteRowSink.h"
#include "VornQtDataModuleDataBuffer.h"
#include "VornQtDataModuleResponseQuoteBase.h"
#include "utils/VexaDataModuleByteBuffer.h"

#include <limits>
#include <type_traits>
#include <typeinfo>

namespace Tavrel::DataModuleQt {

// What every quote reply kind shares: the deep copies (a copy gets the header of its source
// and a new copy of each of the source's records, in list order, so that it shares nothing
// with the source) and the filling from a decoded internal reply. `Content` is the kind's
// record class.
template <class Content>
class VornQtDataModuleQuoteResponseKind : public VornQtDataModuleResponseQuoteBase,
                                          private DataModule::Quote::VexaDataModuleQuoteRowSink<
                                              typename DataModule::Quote::VexaDataModuleQuoteRowFieldsOf<Content>::type>
{
    using RowFields = typename DataModule::Quote::VexaDataModuleQuoteRowFieldsOf<Content>::type;
    static constexpr bool kHasRowFields = !std::is_same_v<RowFields, DataModule::Quote::VexaDataModuleQuoteNoRowFields>;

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

protected:
    void TakeDataFromData(void* data) override
    {
        struct Done
        {
            bool& taking;
            bool& inPlace;
            ~Done() { taking = inPlace = false; }
        } done{m_takingData, m_rowsInPlace};
        m_takingData = true;
        FillDataWithData(data);
    }

    bool ReceiveRowsFrom(void* data) override
    {
        if constexpr (kHasRowFields) {
            auto* source = dynamic_cast<DataModule::Quote::VexaDataModuleQuoteRowSource<RowFields>*>(
                static_cast<DataModule::Quote::VexaDataModuleQuoteResponseBase*>(data));
            if (source == nullptr)
                return false;
            Clear();
            source->SetRowSink(this);
            m_rowsInPlace = true;
            return true;
        } else {
            return false;
        }
    }

    // The filling shared by the kinds: empties the reply and, given a decoded internal reply
    // (`Internal`, the internal kind of the same rows), takes its sub type and service error
    // and appends a record for each of its records, handing every new record to `complete`
    // first. The records' fields are copied, or moved out when the reply is taking the data.
    // When the rows were read straight into this reply's records (ReceiveRowsFrom), those stay
    // and each goes to `complete` in list order. Returns the internal reply, or null when none
    // of the kind was given.
    template <class Internal, class Complete>
    Internal* FillRecordsFrom(void* data, Complete complete)
    {
        if (!m_rowsInPlace)
            Clear();
        if (data == nullptr)
            return nullptr;
        FillCommonInfo(data);
        auto* internal = dynamic_cast<Internal*>(static_cast<DataModule::Quote::VexaDataModuleQuoteResponseBase*>(data));
        if (internal == nullptr)
            return nullptr;
        if (m_rowsInPlace) {
            // Every record was made by AppendRow, so the cast is exact.
            for (VornQtDataModuleResponseQuoteContentBase* item : ContentItems())
                complete(*static_cast<Content*>(item));
            return internal;
        }
        for (std::size_t i = 0; i < internal->GetContentCount(); ++i) {
            auto* content = internal->GetContent(i);
            Content* record = ReuseSpareRecord();
            if (record != nullptr)
                record->m_fields = content->GetFields(); // every field; lists and texts keep their storage
            else if (m_takingData)
                record = new Content(std::move(content->MutableFields()));
            else
                record = new Content(content->GetFields());
            complete(*record);
            AddContentItem(record);
        }
        return internal;
    }

    template <class Internal>
    Internal* FillRecordsFrom(void* data)
    {
        return FillRecordsFrom<Internal>(data, [](Content&) {});
    }

    // Whether the filling under way may move the internal reply's data.
    bool IsTakingData() const { return m_takingData; }

    // Decodes a bare reply body (no envelope, no length) through the internal kind `Internal`
    // and fills the reply from it; the head fields are left alone. False, with the reply
    // unchanged, for no bytes or a body that does not decode.
    template <class Internal>
    bool ParseContentBufferAs(VornQtDataModuleDataBuffer* buffer)
    {
        if (buffer == nullptr || buffer->data == nullptr || buffer->length == 0
            || buffer->length > static_cast<uint32_t>(std::numeric_limits<int>::max()))
            return false;
        const DataModule::Utils::VexaDataModuleByteBuffer bytes(buffer->data, static_cast<int>(buffer->length));
        Internal internal;
        if (!internal.ParseContentText(&bytes))
            return false;
        TakeDataFromData(static_cast<DataModule::Quote::VexaDataModuleQuoteResponseBase*>(&internal));
        return true;
    }

private:
    bool m_takingData = false;
    bool m_rowsInPlace = false;

    RowFields& AppendRow() override
    {
        if constexpr (kHasRowFields) {
            Content* record = ReuseSpareRecord();
            if (record != nullptr)
                record->m_fields.Reset();
            else
                record = new Content();
            AddContentItem(record);
            return record->m_fields;
        } else {
            // No internal kind reads rows into a record without fields.
            static RowFields none;
            return none;
        }
    }

    // A lent record of exactly this kind's record class, or null; others are deleted.
    Content* ReuseSpareRecord()
    {
        ContentList& spare = SpareRecords();
        while (!spare.empty()) {
            VornQtDataModuleResponseQuoteContentBase* item = spare.front();
            spare.pop_front();
            if (typeid(*item) == typeid(Content))
                return static_cast<Content*>(item);
            delete item;
        }
        return nullptr;
    }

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
