#pragma once

#include "FundRecordPage.h"
#include "kestwidget_export.h"

#include <QString>

#include <string>

class QComboBox;
class SortFilterProxyModel;

// "换汇记录" of the IB account: the currency exchanges of the last week, month or three
// months, with exact filters on the currency sold and the currency bought. Loads on the
// trade step's exchange-record refresh, on the query button and on a change of the period;
// each reply replaces the rows and offers the currencies the back end lists for each side
// (and any other the rows hold) while the chosen filters stay.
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
    // Refills the combo with "全部" and the names, keeping the chosen one while it is
    // still offered; otherwise that column's filter goes back to "全部".
    void refillCurrencies(QComboBox* combo, int column, const QStringList& names);

    SortFilterProxyModel* m_Proxy = nullptr;
    QComboBox* m_outCombo = nullptr;
    QComboBox* m_inCombo = nullptr;
};
