#pragma once

// How the account panels write their figures: amounts as "%L1" with two decimals in the
// trade windows' grouping, profit and loss coloured by sign in the current colour mode.

#include "kestwidget_export.h"

#include <QString>

class QLabel;

// The payload text as a shown amount; a text that is not a number shows "0.00".
KESTWIDGET_EXPORT QString AccountAmountText(const QString& text);

// Writes the amount into the label without touching its colour.
KESTWIDGET_EXPORT void SetAccountAmount(QLabel* label, const QString& text);

// Writes the amount and colours it: role 0 within 0.000001 of zero, 1 above, 2 below.
KESTWIDGET_EXPORT void SetAccountProfit(QLabel* label, const QString& text);

// "%1(%2)": the name of the account type (empty for a type without one) and the currency.
KESTWIDGET_EXPORT QString AccountTypeCaption(int accountType, const QString& currency);
