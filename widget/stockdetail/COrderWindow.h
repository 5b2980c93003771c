#pragma once

#include "CBaseLayout.h"
#include "LayoutTypes.h"
#include "kestwidget_export.h"

#include <QWidget>

class COrderTableView;
class QGridLayout;

// The two sides of the order book: stacked (sell above buy, one header) where many levels
// show, side by side (sell left, buy right) where one level does.
class KESTWIDGET_EXPORT COrderWindow : public QWidget, public CBaseLayout<EOrderLayout, 2>
{
    Q_OBJECT

public:
    explicit COrderWindow(QWidget* parent = nullptr);
    ~COrderWindow() override;

    void SetInstrumentType(int type);
    COrderTableView* BuyTable() const { return m_buy; }
    COrderTableView* SellTable() const { return m_sell; }

private:
    void reLayout() override;

    QGridLayout* m_grid = nullptr;
    int m_type = 1;
    COrderTableView* m_buy = nullptr;
    COrderTableView* m_sell = nullptr;
};
