#pragma once

#include "IpoOrdersView.h"
#include "kestwidget_export.h"

#include <string>

// "已撤销": the account's revoked new-share applications. It reacts to no clicks.
class KESTWIDGET_EXPORT SubscribRevokeView : public IpoOrdersView
{
    Q_OBJECT

public:
    static constexpr int kType = 2;

    explicit SubscribRevokeView(QWidget* parent = nullptr);

    // The seven cells of a revoked application's row.
    static QStringList RevokeRow(const CRspIPOOrders::StIPOOrder& order);

    void RequestIpoOrders();

public slots:
    void slotRevokeIpoOrderRsq(int nErrorCode, std::string szErrorMsg);
};
