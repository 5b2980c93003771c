#pragma once

#include "kestwidget_export.h"

#include <QIntValidator>

// Whole quantities from 0 to a top, with or without digit grouping, in the trade number
// locale. A fraction typed or pasted stays in the edit as unfinished input rather than
// losing its decimal point (which would join its digits to the whole part: "612345.67"
// becoming 61,234,567), so that the edit's owner refuses it and says why.
class KESTWIDGET_EXPORT QuantityValidator : public QIntValidator
{
    Q_OBJECT

public:
    QuantityValidator(int top, QObject* parent);

    State validate(QString& input, int& pos) const override;

    // Whether the text holds a decimal point of the trade number locale.
    static bool HasFraction(const QString& text);
};
