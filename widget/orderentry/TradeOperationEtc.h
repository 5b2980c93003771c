#pragma once

#include "TradeOperationBase.h"

// The order panel of the standard and the global account: the shared order form with what
// the account can buy, sell and buy with financing (margin accounts), from the standard
// back end's per-symbol figures.
class KESTWIDGET_EXPORT TradeOperationEtc : public TradeOperationBase
{
    Q_OBJECT

public:
    explicit TradeOperationEtc(QWidget* parent = nullptr);
    ~TradeOperationEtc() override;

    int FinancingQuantity() const { return m_financingQuantity; }

private slots:
    void slotPositionAction(float unit, QString futype, QString name, int handNum, double price, bool isCfd,
                            bool position);
    void SlotGetPortfolIOSymbol();

private:
    QStringList OrderTypesFor(const QString& marketText) const override;
    int OrderTypeCodeFor(const QString& tradeMarket, const QString& typeText) const override;
    bool IsMarketOrderCode(int code) const override;
    void UpdateMaxQuantities() override;
    void ClearFigures() override;
    void ReadFigures() override { SlotGetPortfolIOSymbol(); }
    void ConnectHost(TradeOrderHost* host) override;

    int m_financingQuantity = 0;

    QLabel* m_buyableTitle;
    QLabel* m_sellableTitle;
    QLabel* m_financingTitle;
    QLabel* m_buyableValue;
    QLabel* m_sellableValue;
    QLabel* m_financingValue;
};
