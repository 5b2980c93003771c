/*
 * Gives tests ready-made reply records and a text form of their fields, so that a round trip can
 * be checked by comparing strings. DumpValue formats a single value according to its type, the
 * Dump overloads apply it across a record, and the Filled functions supply the input. The
 * templates are defined here because callers instantiate them; the other functions live in the
 * source file. FillableInstrumentList makes the list reply's setters public for tests.
 */
#pragma once

// Filled records of every quote reply kind, and complete field dumps (getters included,
// the K-line totals that the text leaves out too) to compare records field by field.

#include "VornQtDataModuleQuoteResponseBrokerRow.h"
#include "VornQtDataModuleQuoteResponseDyna.h"
#include "VornQtDataModuleQuoteResponseHeartbeat.h"
#include "VornQtDataModuleQuoteResponseInstStatus.h"
#include "VornQtDataModuleQuoteResponseInstrumentList.h"
#include "VornQtDataModuleQuoteResponseKLine.h"
#include "VornQtDataModuleQuoteResponseKLineIndicat.h"
#include "VornQtDataModuleQuoteResponseLevel2.h"
#include "VornQtDataModuleQuoteResponseMMP.h"
#include "VornQtDataModuleQuoteResponseMin.h"
#include "VornQtDataModuleQuoteResponseStatic.h"
#include "VornQtDataModuleQuoteResponseStatistics.h"
#include "VornQtDataModuleQuoteResponseTick.h"

#include <QString>

#include <list>
#include <memory>
#include <string>
#include <type_traits>

namespace ReplyFixtures {

using namespace Tavrel::DataModuleQt;
namespace Quote = Tavrel::DataModule::Quote;
namespace Share = Tavrel::DataModule::Share;

// ---- field dumps ---------------------------------------------------------------------

QString DumpValue(double value);
// This overload must be declared above the list template: for std::string, argument-dependent
// lookup searches namespace std and would not find a later declaration.
QString DumpValue(const std::string& value);
// Takes a pointer so that an absent trade time can be told from an empty one.
QString DumpValue(const VornQtDataModuleQuoteResponseStaticContentTradeTimeInfo* value);

// Matches whole numbers and enums exactly, so they do not convert to the double overload, where
// large IDs would lose digits. A bool counts as integral and prints 0 or 1.
template <class T>
std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>, QString> DumpValue(T value)
{
    // Unsigned values need their own branch: 18446744073709551610 cast to qint64 would print as
    // -6. Enums print as their number, so a renamed enumerator leaves the dumps unchanged.
    if constexpr (std::is_enum_v<T>)
        return QString::number(static_cast<qint64>(value));
    else if constexpr (std::is_signed_v<T>)
        return QString::number(static_cast<qint64>(value));
    else
        return QString::number(static_cast<quint64>(value));
}

template <class T>
QString DumpValue(const std::list<T>& values)
{
    // Each element ends with its own bar, so {300, 500, 800} gives [300|500|800|]. That keeps an
    // empty list, [], apart from a list with one empty string, [""|].
    QString text = QStringLiteral("[");
    for (const T& value : values)
        text += DumpValue(value) + QLatin1Char('|');
    return text + QLatin1Char(']');
}

// The overload is chosen by static type, so code that holds only a base pointer has to cast down
// first, as SparseAny does for the sparse form.
QString Dump(const VornQtDataModuleQuoteResponseDynaContent& record);
QString Dump(const VornQtDataModuleQuoteResponseKLineContent& record);
QString Dump(const VornQtDataModuleQuoteResponseMinContent& record);
QString Dump(const VornQtDataModuleQuoteResponseTickContent& record);
QString Dump(const VornQtDataModuleQuoteResponseStatisticsContent& record);
QString Dump(const VornQtDataModuleQuoteResponseMMPContent& record);
QString Dump(const VornQtDataModuleQuoteResponseLevel2Content& record);
QString Dump(const VornQtDataModuleQuoteResponseBrokerRowContent& record);
// Also called by DumpValue when it prints the trade time inside a static record.
QString Dump(const VornQtDataModuleQuoteResponseStaticContentTradeTimeInfo& record);
QString Dump(const VornQtDataModuleQuoteResponseStaticContent& record);
QString Dump(const VornQtDataModuleQuoteResponseInstrumentListContent& record);
QString Dump(const VornQtDataModuleQuoteResponseInstrumentListHotInstruContentItem& record);
QString Dump(const VornQtDataModuleQuoteResponseInstStatusContent& record);
QString Dump(const VornQtDataModuleQuoteResponseKLineIndicatContent& record);
// Gives a constant text, so it shows that a heartbeat record is there but compares nothing in it.
QString Dump(const VornQtDataModuleQuoteResponseHeartbeatContent& record);

// ---- filled records --------------------------------------------------------------------
// `seed` moves the trading day (or the first text) so that records of one reply differ.

VornQtDataModuleQuoteResponseDynaContent::Fields FilledDyna(int seed = 0);
// These return Fields rather than finished records, so a test can change one value and leave the
// rest filled.
VornQtDataModuleQuoteResponseKLineContent::Fields FilledKLine(int seed = 0);
VornQtDataModuleQuoteResponseMinContent::Fields FilledMin(int seed = 0);
VornQtDataModuleQuoteResponseTickContent::Fields FilledTick(int seed = 0);
VornQtDataModuleQuoteResponseStatisticsContent::Fields FilledStatistics(int seed = 0);
VornQtDataModuleQuoteResponseMMPContent::Fields FilledMMP(int seed = 0);
VornQtDataModuleQuoteResponseLevel2Content::Fields FilledLevel2(int seed = 0);
VornQtDataModuleQuoteResponseBrokerRowContent::Fields FilledBrokerRow(int seed = 0);
// Has no seed; the static record embeds the same values each time.
VornQtDataModuleQuoteResponseStaticContentTradeTimeInfo::Fields FilledTradeTime();
// Here, and for the list, hot instrument and status records, the seed only distinguishes zero from
// non-zero, so seeds 1 and 2 give equal records.
VornQtDataModuleQuoteResponseStaticContent::Fields FilledStatic(int seed = 0);
VornQtDataModuleQuoteResponseInstrumentListContent::Fields FilledInstrumentList(int seed = 0);
VornQtDataModuleQuoteResponseInstrumentListHotInstruContentItem::Fields FilledHotInstru(int seed = 0);
VornQtDataModuleQuoteResponseInstStatusContent::Fields FilledInstStatus(int seed = 0);
// The seed shifts the time by that amount, because this record is filled without a trading day.
VornQtDataModuleQuoteResponseKLineIndicatContent::Fields FilledKLineIndicat(int seed = 0);

// An instrument list reply whose window bounds and hot instruments the test sets, the way
// the decoder's filling does.
class FillableInstrumentList : public VornQtDataModuleQuoteResponseInstrumentList
{
public:
    using VornQtDataModuleQuoteResponseInstrumentList::AddHotInstruContentItem;
    using VornQtDataModuleQuoteResponseInstrumentList::ClearHotInstruContent;
    using VornQtDataModuleQuoteResponseInstrumentList::SetEndID;
    using VornQtDataModuleQuoteResponseInstrumentList::SetLastUpdateTime;
    using VornQtDataModuleQuoteResponseInstrumentList::SetStartID;
};

// Sets a recognisable header on a reply.
void SetHeader(VornQtDataModuleResponseQuoteBase& reply);

// The header, sub type, service error and every record of a reply, dumped field by field.
QString DumpReplyHeader(const VornQtDataModuleResponseQuoteBase& reply);

} // namespace ReplyFixtures
