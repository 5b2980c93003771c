#pragma once

// How the account and risk panels write their figures: amounts with two decimals and
// digit grouping, profit and loss coloured by sign, and state handed to the style sheet
// through dynamic properties.

#include "kestwidget_export.h"

#include <QString>
#include <QVariant>

class QLabel;
class QPushButton;
class QWidget;

// A payload text as an amount: "%L1" with two decimals; a text that is no number shows
// "0.00".
KESTWIDGET_EXPORT QString AccountAmountText(const QString& text);

// The colour role of a value: 0 when it lies strictly within one millionth of zero, 1 when
// it is above one millionth, 2 otherwise (so exactly 0.000001 counts as a loss).
KESTWIDGET_EXPORT int SignColourRole(double value);

// Writes the amount into the label and, when `coloured`, gives the label the colour of its
// value's sign in the current colour mode.
KESTWIDGET_EXPORT void SetAccountAmount(QLabel* label, const QString& text, bool coloured = false);

// "%1(%2)": the name of the account type (empty for a type without one) and the currency.
KESTWIDGET_EXPORT QString AccountTypeCaption(int accountType, const QString& currency);

// A row of figures: the account field, the payload member that holds its amount and
// whether its sign colours it.
template <class Payload>
struct AccountAmountRow
{
    int field;
    QString Payload::*amount;
    bool coloured;
};

// A label with the object name the style sheet knows it by.
KESTWIDGET_EXPORT QLabel* MakeNamedLabel(QWidget* parent, const char* objectName, const QString& text = {});

// Sets a dynamic property and applies the widget's style again, so that the style sheet's
// rules on that property take effect.
KESTWIDGET_EXPORT void SetStyleProperty(QWidget* widget, const char* name, const QVariant& value);

// Sets a risk grade button's name. The grade's icon comes from the style sheet, which the
// button's size hint does not count, so the button is kept wide enough for icon and name.
KESTWIDGET_EXPORT void SetGradeButtonText(QPushButton* button, const QString& text);
