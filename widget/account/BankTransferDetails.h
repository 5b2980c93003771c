#pragma once

#include "FundRecordPage.h"
#include "kestwidget_export.h"

#include <QString>

#include <string>

class QComboBox;
class QSortFilterProxyModel;

// "资金明细": the account's deposits and withdrawals of the last week, month or three
// months, with a filter on the direction. Loads on the trade step's fund-detail refresh
// and on the query button, from the ST back end for the ST account and from the standard
// one for the others. The IB account has no serial-number column.
class KESTWIDGET_EXPORT BankTransferDetails : public FundRecordPage
{
    Q_OBJECT

public:
    explicit BankTransferDetails(QWidget* parent = nullptr);
    ~BankTransferDetails() override;

private slots:
    void updateModelFilter(QString filter_text);
    void getTransferDetails(int errorCode, std::string errorMsg);
    void queryTransferDetails();

private:
    void clearDetails();
    void addDetailRow(const QStringList& texts);
    // The request's direction: 2 withdrawals, 1 deposits, 0 all.
    int directionType() const;

    QSortFilterProxyModel* m_Proxy = nullptr;
    QComboBox* m_typeCombo = nullptr;
};
