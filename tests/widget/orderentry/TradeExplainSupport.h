#pragma once

// Opens the trade explanation popup as a user of a chosen account kind does and reads back
// what it shows. The account kind comes from a real login reply on loopback.

#include "CStyleSheet.h"
#include "CTradeExplainWnd.h"
#include "CUserMngCenter.h"
#include "ModalAnswerer.h"
#include "TradeBackEnd.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>

#include <functional>

#include <gtest/gtest.h>

namespace WidgetTest {

// A login with one account of the kind, which is then the current one.
inline void LogInAs(EmBroker kind)
{
    WidgetTrade::TradeBackEnd::Get().StartTest(WidgetTrade::Account(kind, "tok-explain"));
    ASSERT_EQ(CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().broker_type, kind);
}

// A row of the explanation grid.
struct ExplainRow
{
    int gridRow = -1;
    QLabel* caption = nullptr;
    QLabel* value = nullptr;
    QFrame* ruleBelow = nullptr; // the line spanning both columns under the row, if any
};

inline QGridLayout* ExplainGrid(QWidget* popup)
{
    auto* content = popup->findChild<QWidget*>(QStringLiteral("explainContent"));
    return content ? qobject_cast<QGridLayout*>(content->layout()) : nullptr;
}

inline QList<ExplainRow> ReadExplainRows(QWidget* popup)
{
    QList<ExplainRow> rows;
    QGridLayout* grid = ExplainGrid(popup);
    if (!grid)
        return rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QLayoutItem* first = grid->itemAtPosition(r, 0);
        if (!first)
            continue;
        if (auto* caption = qobject_cast<QLabel*>(first->widget())) {
            QLayoutItem* second = grid->itemAtPosition(r, 1);
            rows << ExplainRow{r, caption, second ? qobject_cast<QLabel*>(second->widget()) : nullptr, nullptr};
        } else if (QLayout* lineRow = first->layout()) {
            if (!rows.isEmpty() && lineRow->count() == 1 && grid->itemAtPosition(r, 1) == first)
                rows.last().ruleBelow = qobject_cast<QFrame*>(lineRow->itemAt(0)->widget());
        }
    }
    return rows;
}

// Runs an entry point of the popup: "quote" the quote-type explanations, "asset" the
// asset explanations, "asset:<n>" those of selector n. Returns what it returned (0 for
// the entry points without result).
inline int OpenExplain(CTradeExplainWnd& popup, const QString& entryPoint)
{
    if (entryPoint == QLatin1String("quote")) {
        popup.execQuoteTypeExplain();
        return 0;
    }
    if (entryPoint == QLatin1String("asset")) {
        popup.execAssetExplain();
        return 0;
    }
    return popup.execAssetExplainFor(entryPoint.section(QLatin1Char(':'), 1).toInt());
}

// Opens a popup built for the current account kind at the entry point; `look` sees the
// popup while it is shown modally, then the popup is answered (closed by default).
inline int RunExplain(const QString& entryPoint, const std::function<void(CTradeExplainWnd*)>& look,
                      ModalAnswerer::Answer answer = {})
{
    CTradeExplainWnd popup;
    bool looked = false;
    ModalAnswerer answerer([&](QWidget* dialog) {
        EXPECT_EQ(dialog, &popup);
        looked = true;
        look(&popup);
        if (answer)
            answer(dialog);
        else
            dialog->close();
    });
    const int result = OpenExplain(popup, entryPoint);
    EXPECT_TRUE(looked) << "the popup never ran modally";
    EXPECT_FALSE(popup.isVisible());
    return result;
}

} // namespace WidgetTest
