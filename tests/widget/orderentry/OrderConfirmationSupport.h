#pragma once

// What the order-confirmation and order-panel tests read off the popups.
#include "TradeOrderPopupWnd.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace OrderConfirmationTest {

// The texts of the visible push buttons, left to right.
inline QStringList VisibleButtons(QWidget* popup)
{
    QList<QPushButton*> buttons;
    for (QPushButton* button : popup->findChildren<QPushButton*>())
        if (button->isVisible() && !button->text().isEmpty())
            buttons << button;
    std::sort(buttons.begin(), buttons.end(), [popup](QPushButton* a, QPushButton* b) {
        return a->mapTo(popup, QPoint()).x() < b->mapTo(popup, QPoint()).x();
    });
    QStringList texts;
    for (QPushButton* button : buttons)
        texts << button->text();
    return texts;
}

inline QPushButton* ButtonText(QWidget* popup, const char* text)
{
    for (QPushButton* button : popup->findChildren<QPushButton*>())
        if (button->text() == QString::fromUtf8(text))
            return button;
    return nullptr;
}

// "caption+value" of every visible row, top down.
inline QStringList VisibleRows(TradeOrderPopupWnd* popup)
{
    QList<TradeOrderPopupWnd::ERow> rows;
    for (int i = 0; i < TradeOrderPopupWnd::Row_Count; ++i) {
        const auto row = TradeOrderPopupWnd::ERow(i);
        if (popup->RowCaption(row)->isVisible())
            rows << row;
    }
    std::sort(rows.begin(), rows.end(), [popup](auto a, auto b) {
        return popup->RowCaption(a)->mapTo(popup, QPoint()).y() < popup->RowCaption(b)->mapTo(popup, QPoint()).y();
    });
    QStringList texts;
    for (const auto row : rows)
        texts << popup->RowCaption(row)->text() + popup->RowValue(row)->text();
    return texts;
}

// "caption+value" of every row the popup shows once it is shown, in row order; for a
// popup that is filled but not shown.
inline QStringList FilledRows(TradeOrderPopupWnd& popup)
{
    QStringList rows;
    for (int i = 0; i < TradeOrderPopupWnd::Row_Count; ++i) {
        const auto row = TradeOrderPopupWnd::ERow(i);
        if (popup.RowCaption(row)->isVisibleTo(&popup))
            rows << popup.RowCaption(row)->text() + popup.RowValue(row)->text();
    }
    return rows;
}

// The texts of the refusal notices on screen.
inline QStringList RefusalTexts()
{
    QStringList texts;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("orderRefusal") && widget->isVisible())
            if (auto* text = widget->findChild<QLabel*>(QStringLiteral("text")))
                texts << text->text();
    return texts;
}

// Every row the popup shows is whole: caption and value as high and as wide as their text
// needs, inside the middle area, each row below the one before. A row squeezed below its
// text's height cuts the glyphs' ends, so that a "," reads as ".".
inline void ExpectRowsWhole(TradeOrderPopupWnd* popup)
{
    const QWidget* middle = popup->findChild<QWidget*>(QStringLiteral("middWnd"));
    ASSERT_NE(middle, nullptr);
    const QRect area(middle->mapTo(popup, QPoint()), middle->size());
    QList<TradeOrderPopupWnd::ERow> rows;
    for (int i = 0; i < TradeOrderPopupWnd::Row_Count; ++i)
        if (popup->RowCaption(TradeOrderPopupWnd::ERow(i))->isVisible())
            rows << TradeOrderPopupWnd::ERow(i);
    ASSERT_FALSE(rows.isEmpty());
    std::sort(rows.begin(), rows.end(), [popup](auto a, auto b) {
        return popup->RowCaption(a)->mapTo(popup, QPoint()).y() < popup->RowCaption(b)->mapTo(popup, QPoint()).y();
    });
    int above = area.top() - 1;
    for (const auto row : rows) {
        int bottom = above;
        for (const QLabel* label : {popup->RowCaption(row), popup->RowValue(row)}) {
            const QRect placed(label->mapTo(popup, QPoint()), label->size());
            const QFontMetrics metrics = label->fontMetrics();
            const std::string text = label->text().toStdString();
            EXPECT_GE(placed.height(), metrics.height()) << text << ": " << placed.height() << " px high";
            EXPECT_GE(placed.width(), metrics.horizontalAdvance(label->text())) << text;
            EXPECT_GT(placed.top(), above) << text << " overlaps the row above";
            EXPECT_TRUE(area.contains(placed)) << text << " at " << placed.top() << ".." << placed.bottom()
                                               << " outside " << area.top() << ".." << area.bottom();
            bottom = qMax(bottom, placed.bottom());
        }
        above = bottom;
    }
}

inline void CloseRefusals()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("orderRefusal"))
            widget->close();
}

} // namespace OrderConfirmationTest
