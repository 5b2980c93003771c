#pragma once

#include "CBaseLayout.h"
#include "CWebPageWnd.h"
#include "kestwidget_export.h"

#include <QString>

// "牛人榜", the traders' leaderboard. Its page can open an instrument's stock page and
// start a fast-trade order for it.
class KESTWIDGET_EXPORT CPCBullListManWnd : public CWebPageWnd, public CBaseLayout<EPCBullListManLayout, 2>
{
    Q_OBJECT

public:
    explicit CPCBullListManWnd(QWidget* parent = nullptr);
    ~CPCBullListManWnd() override;

public slots:
    // The page address "pc_bulllistman" with the current token.
    void Show() override;
    // Shows the instrument on the stock page; five-digit Hong Kong codes lose their
    // leading "0" ("00700" -> "0700", see CHkCode).
    void sltBullListManQuote(const QString& market, const QString& symbol);
    // The same, then asks the fast-trade panel for an order.
    void sltBullListManAddOrder(const QString& market, const QString& symbol, const QString& futureType);

private:
    void reLayout() override;
};
