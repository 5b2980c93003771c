#pragma once

#include "BasePopupWnd.h"
#include "EntrustInfos.h"
#include "kestwidget_export.h"

#include <QStringList>

class CBottomWnd;
class QGridLayout;
class QLabel;
class QVBoxLayout;

// "订单明细": one of today's orders as the fast-trade list shows it, read only. The title
// and status come from its row (column 1 "name,code", column 4 "side,status"), the rest
// from its record as received; the side is coloured by the user's colour mode and follows
// its changes. The note below names the currency fees are computed in: the record's
// currency name, else the trade settings' name of its currency code.
//
// Shown as a modal popup of the list it details (it goes with the list).
class KESTWIDGET_EXPORT OrderDetailsWnd : public BasePopupWnd
{
    Q_OBJECT

public:
    OrderDetailsWnd(const QStringList& row, const EntrustInfos& info, QWidget* parent = nullptr);
    ~OrderDetailsWnd() override;

    // The value label of a caption ("订单创建：" …); null for none.
    QLabel* ValueOf(const QString& caption) const;
    QString FeeCurrency() const { return m_feeCurrency; }

private:
    void ApplyColorMode();
    QLabel* AddRow(int row, const QString& caption, const QString& value);

    const QStringList m_row;
    const EntrustInfos m_info;
    QString m_feeCurrency;
    QLabel* m_sideValue = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QGridLayout* m_grid = nullptr;
    CBottomWnd* m_bottom = nullptr;
};
