/*
 * Turns a bar's prices back into pre-event terms with one formula chosen by the set of events on a
 * date. Calculate joins the event types into a bit mask and looks it up in the table that
 * bindEventFuns fills from the constructor. The formula finds its records, turns their texts into
 * numbers and hands a one-price function to Apply, which changes all four prices or none. The
 * display mode is also kept here, but Calculate does not read it, so the caller decides when to
 * adjust.
 */
#include "CRightsStrategy.h"

#include <QStringList>

#include <array>
#include <cmath>
#include <mutex>

namespace {

using EventMap = CRightsStrategy::EventMap;
using Dividend = CRspDividends::StDividend;

ERightsMode g_rightsMode = RIGHTS_MODE_NONE;

// A reply text as a number: C locale, anything else counts 0.
double Number(const std::string& text)
{
    return QString::fromStdString(text).toDouble();
}

// Null when the date has no such event. The pointer leads into the caller's map and lasts as long
// as that entry.
const Dividend* Find(const EventMap& events, ERigthsEventType type)
{
    const auto it = events.find(type);
    return it == events.end() ? nullptr : &it->second;
}

// Applies `adjust` to the four prices; when any result is not a finite number (a zero
// divisor from an empty or "0" text) none is changed.
template <class Adjust>
void Apply(SRightsPrice& price, Adjust adjust)
{
    // All four results are computed before any is stored, so open, high, low and close stay in the
    // same terms. A bonus record with PresentFrom "0" divides by zero and ends in the early
    // return.
    const std::array<double, 4> adjusted{adjust(price.open), adjust(price.high), adjust(price.low),
                                         adjust(price.close)};
    for (double value : adjusted)
        if (!std::isfinite(value))
            return;
    price = SRightsPrice{adjusted[0], adjusted[1], adjusted[2], adjusted[3]};
}

// P × (PresentFrom + PresentTo) / PresentFrom of the bonus-share record.
double Bonus(double p, const Dividend& present)
{
    // A bonus of 3 shares for every 10 held takes 20 to 20 * 13 / 10 = 26.
    const double from = Number(present.PresentFrom);
    return p * (from + Number(present.PresentTo)) / from;
}

} // namespace

CRightsStrategy* CRightsStrategy::GetInstance()
{
    static std::once_flag once;
    static CRightsStrategy* instance = nullptr;
    std::call_once(once, [] { instance = new CRightsStrategy(); });
    return instance;
}

CRightsStrategy::CRightsStrategy()
{
    bindEventFuns();
}

CRightsStrategy::~CRightsStrategy()
{
    m_formulas.clear();
}

void CRightsStrategy::bindEventFuns()
{
    // Combined events have entries of their own, since running single formulas in turn could give
    // results that depend on their order. A mask not listed, such as a split with a normal
    // dividend, leaves the price alone.
    m_formulas = {
        {RIGHTS_NORM_DIVIDEND, &CRightsStrategy::calcNormEnvidiends},
        {RIGHTS_SPEC_DIVIDEND, &CRightsStrategy::calcSpecEnvidiends},
        {RIGHTS_NORM_DIVIDEND | RIGHTS_SPEC_DIVIDEND, &CRightsStrategy::calcNormSpec},
        {RIGHTS_PRESENT_STOCK, &CRightsStrategy::calcPresentStock},
        {RIGHTS_PRESENT_STOCK | RIGHTS_NORM_DIVIDEND, &CRightsStrategy::calcPresNorm},
        {RIGHTS_PRESENT_STOCK | RIGHTS_NORM_DIVIDEND | RIGHTS_SPEC_DIVIDEND, &CRightsStrategy::calcPresNormSpec},
        {RIGHTS_SUPPLY_STOCK, &CRightsStrategy::calcSupplyStock},
        {RIGHTS_SUPPLY_STOCK | RIGHTS_PRESENT_STOCK, &CRightsStrategy::calcSuppPres},
        {RIGHTS_SUPPLY_STOCK | RIGHTS_SUPPLY_PRESENT, &CRightsStrategy::calcSuppSupp},
        {RIGHTS_SPLIT, &CRightsStrategy::calcSplit},
    };
}

void CRightsStrategy::Calculate(SRightsPrice& price, const EventMap& events) const
{
    int key = 0;
    // Relies on each type having a bit of its own. The lookup below needs the exact mask; a
    // partial match does not count.
    for (const auto& event : events)
        key |= event.first;
    const auto formula = m_formulas.find(key);
    if (formula != m_formulas.end())
        formula->second(price, events);
}

ERightsMode CRightsStrategy::GetRightsMode()
{
    return g_rightsMode;
}

void CRightsStrategy::SetRightsMode(ERightsMode mode)
{
    g_rightsMode = mode;
}

QString CRightsStrategy::ServiceTypeOf(ERightsMode mode)
{
    switch (mode) {
    case RIGHTS_MODE_FORWARD:
        return QStringLiteral("KLINEB");
    case RIGHTS_MODE_BACKWARD:
        return QStringLiteral("KLINEA");
    // Also catches values outside the enum, which the cast from int in CRightsMenu can let in.
    default:
        return QStringLiteral("KLINE");
    }
}

void CRightsStrategy::calcNormEnvidiends(SRightsPrice& price, const EventMap& events)
{
    if (const Dividend* normal = Find(events, RIGHTS_NORM_DIVIDEND)) {
        // An amount of 0.5 takes 20 to 20.5; an unreadable amount counts 0 and changes nothing.
        const double amount = Number(normal->Amount);
        Apply(price, [&](double p) { return p + amount; });
    }
}

void CRightsStrategy::calcSpecEnvidiends(SRightsPrice& price, const EventMap& events)
{
    if (const Dividend* special = Find(events, RIGHTS_SPEC_DIVIDEND)) {
        const double amount = Number(special->Amount);
        Apply(price, [&](double p) { return p + amount; });
    }
}

void CRightsStrategy::calcNormSpec(SRightsPrice& price, const EventMap& events)
{
    const Dividend* normal = Find(events, RIGHTS_NORM_DIVIDEND);
    const Dividend* special = Find(events, RIGHTS_SPEC_DIVIDEND);
    if (!normal || !special)
        return;
    const double first = Number(normal->Amount);
    const double second = Number(special->Amount);
    Apply(price, [&](double p) { return p + first + second; });
}

void CRightsStrategy::calcPresentStock(SRightsPrice& price, const EventMap& events)
{
    if (const Dividend* present = Find(events, RIGHTS_PRESENT_STOCK))
        Apply(price, [&](double p) { return Bonus(p, *present); });
}

void CRightsStrategy::calcPresNorm(SRightsPrice& price, const EventMap& events)
{
    const Dividend* present = Find(events, RIGHTS_PRESENT_STOCK);
    const Dividend* normal = Find(events, RIGHTS_NORM_DIVIDEND);
    if (!present || !normal)
        return;
    const double amount = Number(normal->Amount);
    // The cash is added after the bonus step and is not scaled by it: 3 for 10 with an amount of
    // 0.5 takes 20 to 26 + 0.5 = 26.5.
    Apply(price, [&](double p) { return Bonus(p, *present) + amount; });
}

void CRightsStrategy::calcPresNormSpec(SRightsPrice& price, const EventMap& events)
{
    const Dividend* present = Find(events, RIGHTS_PRESENT_STOCK);
    const Dividend* normal = Find(events, RIGHTS_NORM_DIVIDEND);
    const Dividend* special = Find(events, RIGHTS_SPEC_DIVIDEND);
    if (!present || !normal || !special)
        return;
    const double first = Number(normal->Amount);
    const double second = Number(special->Amount);
    Apply(price, [&](double p) { return Bonus(p, *present) + first + second; });
}

void CRightsStrategy::calcSupplyStock(SRightsPrice& price, const EventMap& events)
{
    const Dividend* supply = Find(events, RIGHTS_SUPPLY_STOCK);
    if (!supply)
        return;
    const double from = Number(supply->SupplyFrom);
    const double to = Number(supply->SupplyTo);
    const double value = Number(supply->SupplyValue);
    // The value of all shares after the offer, less what the new ones cost, spread over the old
    // shares: 1 new share per 5 at 8 takes 10 to (10 * 6 - 8) / 5 = 10.4.
    Apply(price, [&](double p) { return (p * (from + to) - value * to) / from; });
}

void CRightsStrategy::calcSuppPres(SRightsPrice& price, const EventMap& events)
{
    const Dividend* supply = Find(events, RIGHTS_SUPPLY_STOCK);
    const Dividend* present = Find(events, RIGHTS_PRESENT_STOCK);
    if (!supply || !present)
        return;
    const double from = Number(supply->SupplyFrom);
    const double to = Number(supply->SupplyTo);
    const double value = Number(supply->SupplyValue);
    // The bonus counts on the base shares.
    const double bonus = Number(present->PresentTo) * from / Number(present->PresentFrom);
    // With 5 rights shares per 10 at 8 and a bonus of 1 per 5, the bonus is 1 * 10 / 5 = 2, and 10
    // becomes (10 * 17 - 40) / 10 = 13.
    Apply(price, [&](double p) { return (p * (from + to + bonus) - value * to) / from; });
}

void CRightsStrategy::calcSuppSupp(SRightsPrice& price, const EventMap& events)
{
    const Dividend* supply = Find(events, RIGHTS_SUPPLY_STOCK);
    const Dividend* present = Find(events, RIGHTS_SUPPLY_PRESENT);
    if (!supply || !present)
        return;
    const double from = Number(supply->SupplyFrom);
    const double to = Number(supply->SupplyTo);
    const double value = Number(supply->SupplyValue);
    // The bonus counts on the rights shares.
    const double bonus = Number(present->PresentTo) * to / Number(present->PresentFrom);
    // The numbers used in calcSuppPres give a bonus of only 1 * 5 / 5 = 1 here, so 10 becomes (10
    // * 16 - 40) / 10 = 12.
    Apply(price, [&](double p) { return (p * (from + to + bonus) - value * to) / from; });
}

void CRightsStrategy::calcSplit(SRightsPrice& price, const EventMap& events)
{
    const Dividend* split = Find(events, RIGHTS_SPLIT);
    if (!split)
        return;
    const QStringList parts = QString::fromStdString(split->Ratio).split(QLatin1Char('-'));
    if (parts.size() < 2)
        return;
    const double before = parts[0].toDouble();
    const double after = parts[1].toDouble();
    // "1-4" takes 50 to 200 and "10-1" takes 50 to 5; with a first part of 0, Apply keeps the old
    // prices.
    Apply(price, [&](double p) { return p * after / before; });
}
