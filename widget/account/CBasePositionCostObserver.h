#pragma once

#include "UserMngReply.h"
#include "kestwidget_export.h"

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class CHttpDataComponent;
class CHttpRequest;

// The base of the position-cost observers: asks the broker's back end for the user's
// positions and emits the average cost of the shown instrument's position, which the
// chart feeders draw as the cost line. One observer per process, held by
// CPositionCostCenter. The login reply is copied when the observer is made.
class KESTWIDGET_EXPORT CBasePositionCostObserver : public QObject
{
    Q_OBJECT
public:
    explicit CBasePositionCostObserver(QObject* parent = nullptr);
    ~CBasePositionCostObserver() override;

    const UserMngReply::STLoginReply& LoginReply() const { return m_loginReply; }

    // Starts the request whose answer ends in SigUpdatePositionCost; the base asks nothing.
    virtual void RequestData();

signals:
    void SigUpdatePositionCost(double positionCost);

protected:
    static CHttpDataComponent& Component();
    // Queues the request on the paced queue; onReply runs when it came back with code 0.
    void Queue(CHttpRequest& request, std::function<void()> onReply);

    // Emits the average cost of the first position of the shown instrument, if any.
    template <class Product>
    void EmitCostOfShown(const std::vector<Product>& products);

private:
    // The symbol and trade market of the shown instrument as the back end files its
    // position; an empty market when the exchange has no trade market.
    static void ShownPosition(std::string* symbol, std::string* market);
    void EmitCost(const std::string& averageCost);

    UserMngReply::STLoginReply m_loginReply;
};

template <class Product>
void CBasePositionCostObserver::EmitCostOfShown(const std::vector<Product>& products)
{
    std::string symbol;
    std::string market;
    ShownPosition(&symbol, &market);
    if (market.empty())
        return;
    for (const Product& product : products) {
        if (product.symbol == symbol && product.exchange == market) {
            EmitCost(product.avg_cost);
            return;
        }
    }
}
