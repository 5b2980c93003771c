#pragma once

#include "PositionList.h"
#include "kestwidget_export.h"

class QLabel;

// The position list of the trade page: a title, a one-line header and one-line rows
// (Position) over the shared list.
class KESTWIDGET_EXPORT PositionWidget : public PositionList
{
    Q_OBJECT

public:
    explicit PositionWidget(QWidget* parent = nullptr);
    ~PositionWidget() override;

    // True exactly for the ST account: shows the stop-profit/stop-loss action and the
    // header "市值(保证金)"; false hides the action and shows "市值".
    void setStopPlVisible(bool isST);

protected:
    PositionRow* CreateRow(const portfolio_product& hold) override;

private:
    QWidget* BuildHeader();

    QLabel* m_title = nullptr;
    QWidget* m_header = nullptr;
};
