#pragma once

#include "CRspDividends.h"
#include "kestwidget_export.h"

#include <QString>

#include <functional>
#include <map>

// The four prices of one bar, adjusted in place.
struct SRightsPrice
{
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
};

// How the K-line chart shows prices across corporate actions: as traded, adjusted forward
// (history served adjusted) or adjusted backward (history served adjusted, live daily bars
// adjusted here).
enum ERightsMode : int {
    RIGHTS_MODE_NONE = 0,
    RIGHTS_MODE_FORWARD = 1,
    RIGHTS_MODE_BACKWARD = 2,
};

// Brings a price traded after corporate actions back into the terms of the shares before
// them (backward adjustment), one event date at a time. The events of a date combine into
// a mask of their types; each supported mask has one formula, any other leaves the price as
// it is. A formula that would divide by zero or give no finite number leaves it too.
class KESTWIDGET_EXPORT CRightsStrategy
{
public:
    using EventMap = std::map<ERigthsEventType, CRspDividends::StDividend>;

    // Created on first use, from any thread; lives until the process ends.
    static CRightsStrategy* GetInstance();
    ~CRightsStrategy();

    CRightsStrategy(const CRightsStrategy&) = delete;
    CRightsStrategy& operator=(const CRightsStrategy&) = delete;

    // Adjusts the price for the events of one date.
    void Calculate(SRightsPrice& price, const EventMap& events) const;

    // The mode the K-line chart shows, process-wide; 0 at start. Set only by the ex-rights
    // menu and its reset, on the GUI thread.
    static ERightsMode GetRightsMode();
    static void SetRightsMode(ERightsMode mode);
    // The history service type of a mode: "KLINE", "KLINEB", "KLINEA".
    static QString ServiceTypeOf(ERightsMode mode);

private:
    using Formula = std::function<void(SRightsPrice&, const EventMap&)>;

    CRightsStrategy();
    void bindEventFuns();

    static void calcNormEnvidiends(SRightsPrice& price, const EventMap& events);
    static void calcSpecEnvidiends(SRightsPrice& price, const EventMap& events);
    static void calcPresentStock(SRightsPrice& price, const EventMap& events);
    static void calcSupplyStock(SRightsPrice& price, const EventMap& events);
    static void calcSplit(SRightsPrice& price, const EventMap& events);
    static void calcNormSpec(SRightsPrice& price, const EventMap& events);
    static void calcPresNorm(SRightsPrice& price, const EventMap& events);
    static void calcPresNormSpec(SRightsPrice& price, const EventMap& events);
    static void calcSuppSupp(SRightsPrice& price, const EventMap& events);
    static void calcSuppPres(SRightsPrice& price, const EventMap& events);

    std::map<int, Formula> m_formulas;
};
