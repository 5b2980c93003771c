#pragma once

#include "kestwidget_export.h"

#include <QStandardItem>

// The cell of the quote lists. Cells of one column order by the number their text stands
// for ("1.2亿" above "9000万", "--" below everything), so sorting a list by a column sorts
// numerically. The number is worked out once, whenever the text is set, and kept in
// NumberRole; comparisons only read it.
class KESTWIDGET_EXPORT QuoteItem : public QStandardItem
{
public:
    enum { Type = QStandardItem::UserType + 71 };
    enum Role : int { NumberRole = Qt::UserRole + 71 };

    QuoteItem();
    explicit QuoteItem(const QString& text);

    int type() const override { return Type; }
    // A copy that shares the item's data until one of them changes.
    QStandardItem* clone() const override;
    QVariant data(int role = Qt::UserRole + 1) const override;
    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;

    // Within one column: by number. Cells of different columns compare as the base item does.
    bool operator<(const QStandardItem& other) const override;

    // The number a list text stands for, by the first rule that applies: "--" is the lowest
    // double; "%" is dropped; "亿股" and "亿" mean 10^8, "万股" and "万" 10^4; "元" and "股"
    // are dropped; what is then no finite number counts 0.
    static double TextToNumber(const QString& text);

private:
    static double NumberOf(const QStandardItem& item);

    double m_number = 0;
};
