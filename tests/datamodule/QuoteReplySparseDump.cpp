/*
 * Turns a decoded quote reply into compact text by comparing the text of each listed getter with
 * the text of an empty value of the same type and keeping only the differences. Table macros
 * generate one Sparse overload per record class, SparseAny finds a record's class at run time, and
 * Rows joins the results line by line. KindOf works apart from these, from the dynamic type of the
 * reply itself. Nothing is kept between calls except its constant name table.
 */
#include "QuoteReplySparseDump.h"

#include "ReplyObjectFixtures.h"

#include <QStringList>

#include <typeinfo>

using namespace Tavrel::DataModuleQt;
using ReplyFixtures::DumpValue;

namespace QuoteReplySparseDump {

namespace {

// The baseline is the empty value of the getter's return type (0, "", an empty list, a null
// pointer), not a default that the record class sets for itself. So a Volume of 1200 adds
// "Volume=1200;" and a Volume of 0 adds nothing. The outer braces give each expansion its own
// value, and the names record and text must exist where the macro is expanded.
#define SPARSE_DUMP_FIELD(type, name, label)                                  \
    {                                                                         \
        const QString value = DumpValue(record.Get##name());                  \
        if (value != DumpValue(decltype(record.Get##name()){}))               \
            text += QStringLiteral(#name "=") + value + QLatin1Char(';');     \
    }

// The table calls the field macro once per entry, so a field added to a table appears in the dump
// without a change here.
#define SPARSE_DUMP(Class, TABLE)                          \
    QString Sparse(const Class& record)                    \
    {                                                      \
        QString text;                                      \
        TABLE(SPARSE_DUMP_FIELD)                           \
        return text;                                       \
    }

// These overloads must stand before SparseAny: argument-dependent lookup searches the records' own
// namespace, not this one, so a later overload would not be found.
SPARSE_DUMP(VornQtDataModuleQuoteResponseDynaContent, VORNQT_DYNA_CONTENT_FIELDS)
SPARSE_DUMP(VornQtDataModuleQuoteResponseKLineContent, VORNQT_KLINE_CONTENT_FIELDS)
SPARSE_DUMP(VornQtDataModuleQuoteResponseMinContent, VORNQT_MIN_CONTENT_FIELDS)
SPARSE_DUMP(VornQtDataModuleQuoteResponseTickContent, VORNQT_TICK_CONTENT_FIELDS)
SPARSE_DUMP(VornQtDataModuleQuoteResponseStatisticsContent, VORNQT_STATISTICS_CONTENT_FIELDS)
SPARSE_DUMP(VornQtDataModuleQuoteResponseMMPContent, VORNQT_MMP_CONTENT_FIELDS)
SPARSE_DUMP(VornQtDataModuleQuoteResponseLevel2Content, VORNQT_LEVEL2_CONTENT_FIELDS)
SPARSE_DUMP(VornQtDataModuleQuoteResponseBrokerRowContent, VORNQT_BROKERROW_CONTENT_FIELDS)
SPARSE_DUMP(VornQtDataModuleQuoteResponseStaticContent, VORNQT_STATIC_CONTENT_FIELDS)
SPARSE_DUMP(VornQtDataModuleQuoteResponseInstrumentListContent, VORNQT_INSTRUMENT_LIST_CONTENT_FIELDS)
SPARSE_DUMP(VornQtDataModuleQuoteResponseInstrumentListHotInstruContentItem, VORNQT_INSTRUMENT_LIST_HOT_ITEM_FIELDS)
SPARSE_DUMP(VornQtDataModuleQuoteResponseInstStatusContent, VORNQT_INST_STATUS_CONTENT_FIELDS)
SPARSE_DUMP(VornQtDataModuleQuoteResponseKLineIndicatContent, VORNQT_KLINE_INDICAT_CONTENT_FIELDS)

template <class Record, class... Others>
QString SparseAny(const VornQtDataModuleResponseQuoteContentBase* item)
{
    // The first class that matches wins, so a class derived from another listed one would have to
    // come before it. A null item fails each cast and ends as "?".
    if (const auto* record = dynamic_cast<const Record*>(item))
        return Sparse(*record);
    // Has to be if constexpr: with a plain if, the last step would still instantiate SparseAny
    // without a Record and fail to compile.
    if constexpr (sizeof...(Others) > 0)
        return SparseAny<Others...>(item);
    else
        return QStringLiteral("?");
}

} // namespace

QString Rows(const VornQtDataModuleResponseQuoteBase& reply)
{
    QStringList lines;
    // A record with nothing but empty values still gives an empty line, so lines and records keep
    // the same count.
    for (const VornQtDataModuleResponseQuoteContentBase* item : reply.GetResponseContentList()) {
        // A new record kind needs an entry in this list as well as a SPARSE_DUMP line, or its rows
        // read "?".
        lines << SparseAny<VornQtDataModuleQuoteResponseDynaContent, VornQtDataModuleQuoteResponseKLineContent,
                           VornQtDataModuleQuoteResponseMinContent, VornQtDataModuleQuoteResponseTickContent,
                           VornQtDataModuleQuoteResponseStatisticsContent, VornQtDataModuleQuoteResponseMMPContent,
                           VornQtDataModuleQuoteResponseLevel2Content, VornQtDataModuleQuoteResponseBrokerRowContent,
                           VornQtDataModuleQuoteResponseStaticContent,
                           VornQtDataModuleQuoteResponseInstrumentListContent,
                           VornQtDataModuleQuoteResponseInstStatusContent,
                           VornQtDataModuleQuoteResponseKLineIndicatContent>(item);
    }
    // Casting the address gives null for other reply kinds, where a reference cast would throw.
    // The bounds line is written even when all three values are 0.
    if (const auto* list = dynamic_cast<const VornQtDataModuleQuoteResponseInstrumentList*>(&reply)) {
        lines << QStringLiteral("bounds LastUpdateTime=%1;StartID=%2;EndID=%3;")
                     .arg(list->GetLastUpdateTime())
                     .arg(list->GetStartID())
                     .arg(list->GetEndID());
        // The list already hands out the concrete item type, so overload resolution picks Sparse
        // without a run-time search.
        for (const auto* hot : list->GetResponseHotInstruContentList())
            lines << QStringLiteral("hot ") + Sparse(*hot);
    }
    return lines.join(QLatin1Char('\n'));
}

QString KindOf(const VornQtDataModuleResponseQuoteBase* reply)
{
    // Must come before typeid, which throws std::bad_typeid for a dereferenced null pointer to a
    // polymorphic class.
    if (reply == nullptr)
        return QStringLiteral("none");
    const std::type_info& type = typeid(*reply);
    // Holding references is fine here because type_info objects live until the program ends.
    static const struct
    {
        const char* name;
        const std::type_info& type;
    } kinds[] = {
        {"plain", typeid(VornQtDataModuleResponseQuoteBase)},
        {"Heartbeat", typeid(VornQtDataModuleQuoteResponseHeartbeat)},
        {"Dyna", typeid(VornQtDataModuleQuoteResponseDyna)},
        {"KLine", typeid(VornQtDataModuleQuoteResponseKLine)},
        {"Min", typeid(VornQtDataModuleQuoteResponseMin)},
        {"Tick", typeid(VornQtDataModuleQuoteResponseTick)},
        {"Statistics", typeid(VornQtDataModuleQuoteResponseStatistics)},
        {"MMP", typeid(VornQtDataModuleQuoteResponseMMP)},
        {"Static", typeid(VornQtDataModuleQuoteResponseStatic)},
        {"InstrumentList", typeid(VornQtDataModuleQuoteResponseInstrumentList)},
        {"InstStatus", typeid(VornQtDataModuleQuoteResponseInstStatus)},
        {"KLineIndicat", typeid(VornQtDataModuleQuoteResponseKLineIndicat)},
        {"Level2", typeid(VornQtDataModuleQuoteResponseLevel2)},
        {"BrokerRow", typeid(VornQtDataModuleQuoteResponseBrokerRow)},
    };
    // The match is exact, so the order of the table does not matter. A class derived from a listed
    // one, such as FillableInstrumentList, matches no entry.
    for (const auto& kind : kinds) {
        if (kind.type == type)
            return QString::fromLatin1(kind.name);
    }
    // The fallback text depends on the compiler, so expected values should not be written against
    // it.
    return QString::fromLatin1(type.name());
}

} // namespace QuoteReplySparseDump
