#pragma once

#include "PositionList.h"
#include "kestwidget_export.h"

class QPushButton;

// The positions tab of the fast-trade panel: a compact header and two-line rows
// (CFastPosition) over the shared list. It asks only once the trade login gave a trade
// token, asks again on every CGlobalSignal::Signal_ReqTradeInfo, and reports the number
// of positions of each reply for its tab (CGlobalSignal::Signal_ListTotal).
class KESTWIDGET_EXPORT CFastPositionWidget : public PositionList
{
    Q_OBJECT

public:
    explicit CFastPositionWidget(QWidget* parent = nullptr);
    ~CFastPositionWidget() override;

    // True exactly for the ST account: shows the stop-profit/stop-loss action and the
    // header "市值(保证金)/数量"; false hides the action and shows "市值/数量".
    void setStopPlVisible(bool isSt);

protected:
    PositionRow* CreateRow(const portfolio_product& hold) override;
    bool MayRequest() const override;
    void Rebuilt(int count) override;

private:
    QWidget* BuildHeader();

    QPushButton* m_amountHeader = nullptr;
};
