#pragma once

#include <type_traits>

namespace Tavrel::DataModule::Quote {

// Takes the rows of a reply kind as they are read, in wire order, into records of its own:
// AppendRow adds a record of all-default `Fields` and returns them to be filled.
template <class Fields>
class VexaDataModuleQuoteRowSink
{
public:
    virtual Fields& AppendRow() = 0;

protected:
    ~VexaDataModuleQuoteRowSink() = default;
};

// A reply kind whose rows may go to a sink instead of its own content records.
template <class Fields>
class VexaDataModuleQuoteRowSource
{
public:
    // Rows read from now on go to `sink` (null: to the reply's own records again).
    void SetRowSink(VexaDataModuleQuoteRowSink<Fields>* sink) { m_sink = sink; }

protected:
    virtual ~VexaDataModuleQuoteRowSource() = default;
    VexaDataModuleQuoteRowSink<Fields>* RowSink() const { return m_sink; }

private:
    VexaDataModuleQuoteRowSink<Fields>* m_sink = nullptr;
};

// The field struct of a record class, or NoRowFields for a record without one.
struct VexaDataModuleQuoteNoRowFields
{
};

template <class Record, class = void>
struct VexaDataModuleQuoteRowFieldsOf
{
    using type = VexaDataModuleQuoteNoRowFields;
};

template <class Record>
struct VexaDataModuleQuoteRowFieldsOf<Record, std::void_t<typename Record::Fields>>
{
    using type = typename Record::Fields;
};

} // namespace Tavrel::DataModule::Quote
