#pragma once

#include "QuoteCenterTypes.h"
#include "TradeOperationManage.h"
#include "kestwidget_export.h"

#include <QObject>

class CDynaShowInfo;
class CRequestObj;
class CStaticShowInfo;
struct VornQtQuoteDataCenterCommonInfo;

// The lot, name, minimum change and last price of one instrument from a quote subscription
// of its own (a rise/fall list object of the quote library), for whatever trades another
// instrument than the process's trade instrument. Only records of the followed instrument
// count, read as TradeOperationManage reads those of the trade instrument. GUI thread only.
class KESTWIDGET_EXPORT TradeQuoteFollower : public QObject
{
    Q_OBJECT

public:
    explicit TradeQuoteFollower(QObject* parent = nullptr);
    ~TradeQuoteFollower() override;

    // Follows the instrument from now on; what was known of the one before goes. The same
    // instrument again changes nothing; a key without code follows none. Records the quote
    // library holds may come inside the call.
    void Follow(const instrument_key& key);
    const instrument_key& Key() const { return m_key; }
    // What arrived for the key since it is followed; nothing for any other key.
    TradeOperationManage::TradeQuote Known(const instrument_key& key) const;

signals:
    void sigLotSize(int lotSize, QString name);
    void sigLastPrice(double lastPrice);
    void sigMinPriceChange(double stepPrice);

private:
    void TakeStatic(CStaticShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void TakeDyna(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    bool IsFollowed(const VornQtQuoteDataCenterCommonInfo& common) const;

    CRequestObj* m_source = nullptr; // made on first use; ended through the quote factory
    instrument_key m_key;
    TradeOperationManage::TradeQuote m_quote;
};
