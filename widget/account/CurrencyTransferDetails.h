#pragma once

#include "FundRecordPage.h"
#include "kestwidget_export.h"

#include <QString>

#include <string>

class QComboBox;
class SortFilterProxyModel;

// "换汇记录" of the IB account: the currency exchanges of the last week, month or three
// months, with exact filters on the currency sold and the currency bought. Loads on the
// trade step's exchange-record refresh and on the query button; each reply replaces the
// rows and resets both currency filters to "全部".
class KESTWIDGET_EXPORT CurrencyTransferDetails : public FundRecordPage
{
    Q_OBJECT

public:
    explicit CurrencyTransferDetails(QWidget* parent = nullptr);
    ~CurrencyTransferDetails() override;

private slots:
    void updateModelFilter(QString filter_text);
    void getTransferDetails(int errorCode, std::string errorMsg);
    void queryTransferDetails();

private:
    void clearDetails();
    void addDetailRow(const QStringList& texts);
    static void addIfMissing(QComboBox* combo, const QString& text);

    SortFilterProxyModel* m_Proxy = nullptr;
    QComboBox* m_outCombo = nullptr;
    QComboBox* m_inCombo = nullptr;
};
