/*
 * Turns payload texts into what the account labels show. The text itself is formatted to two
 * decimals, while the colour comes from the number parsed out of the same text, before any
 * rounding.
 */
#include "AccountFigureText.h"

#include "AccountPayloads.h"
#include "KestConfig.h"
#include "LocaleNumber.h"
#include "TradeDefinitions.h"
#include "TradeTextTables.h"

#include <QLabel>

namespace {

ColorType SignRole(double value)
{
    if (value > -0.000001 && value < 0.000001)
        return COLOR_UNCHANGED;
    return value > 0 ? COLOR_UP : COLOR_DOWN;
}

} // namespace

QString AccountAmountText(const QString& text)
{
    return FormatLocaleNumber(text, 2);
}

void SetAccountAmount(QLabel* label, const QString& text)
{
    if (label)
        label->setText(AccountAmountText(text));
}

void SetAccountProfit(QLabel* label, const QString& text)
{
    if (!label)
        return;
    // A text of "0.004" therefore shows as 0.00 but still gets the colour for a gain.
    label->setText(AccountAmountText(text));
    const QColor& colour = KestConfig::getInstance()->getColor(SignRole(ObserverNumber(text)));
    label->setStyleSheet(QStringLiteral("QLabel{color:%1;}").arg(colour.name()));
}

QString AccountTypeCaption(int accountType, const QString& currency)
{
    // Both values go into one arg() call, so a "%2" inside the name is not replaced.
    return QStringLiteral("%1(%2)").arg(GetMapValue(AccountTypeNames, accountType), currency);
}
