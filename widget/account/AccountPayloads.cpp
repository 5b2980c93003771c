/*
 * Converts between reply texts, numbers and the two-decimal texts that the payloads hold, and
 * registers the payload types with Qt's meta-type system.
 */
#include "AccountPayloads.h"

#include "LocaleNumber.h"
#include "SStopProfitLoss.h"

#include <cmath>
#include <string>

void RegisterObserverPayloadTypes()
{
    // A local static is initialised once, even when several threads call.
    static const bool registered = [] {
        qRegisterMetaType<AccountInfo>("AccountInfo");
        qRegisterMetaType<IBAccountInfo>("IBAccountInfo");
        qRegisterMetaType<STAccountInfo>("STAccountInfo");
        qRegisterMetaType<SStopProfitLoss>("SStopProfitLoss");
        return true;
    }();
    Q_UNUSED(registered)
}

QString ObserverAmountText(double value)
{
    return RoundedNumberText(value, 2);
}

double ObserverNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

double ObserverNumber(const std::string& text)
{
    return ObserverNumber(QString::fromStdString(text));
}

double ObserverShown(double value)
{
    // Rounding comes before adding: 1.006 twice counts as 1.01 + 1.01 = 2.02, not 2.01.
    return ObserverNumber(ObserverAmountText(value));
}

double ObserverShown(const QString& text)
{
    return ObserverShown(ObserverNumber(text));
}
