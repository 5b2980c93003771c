#pragma once

// What the order-confirmation and order-panel tests read off the popups.
#include "TradeOrderPopupWnd.h"

#include <QApplication>

#include <algorithm>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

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

inline void CloseRefusals()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("orderRefusal"))
            widget->close();
}

} // namespace OrderConfirmationTest
