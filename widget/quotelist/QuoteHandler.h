#pragma once

#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <QColor>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

class CDynaShowInfo;
class CInstrumentStatusShowInfo;
class CMarketStatusObj;
class CRequestObj;
class CStaticShowInfo;
struct VornQtQuoteDataCenterCommonInfo;

// The side bar's quote worker: holds the live quotes of the rows the side bar can show
// and turns replies into plain texts and colours. One stock-detail list object (kind 10)
// per instrument, made on first use and kept for reuse. Each watch-list group shows the
// trading state of an instrument that stands for its market, followed by a status object
// of its own, so that the state is there whenever the bar is made. GUI thread only.
class KESTWIDGET_EXPORT QuoteHandler : public QObject
{
    Q_OBJECT

public:
    QuoteHandler();
    ~QuoteHandler() override;

    const QSet<instrument_key>& subscribed() const { return m_subscribed; }

signals:
    void sigItemName(instrument_key key, QString name, QColor color);
    // Last price, change and change percent, in this order, with the change's colour.
    void sigItemValue(instrument_key key, QString price, QString change, QString percent, QColor color);
    void sigItemPreValue(instrument_key key, QString price, QString change, QString percent, QColor color);
    void sigItemPostValue(instrument_key key, QString price, QString change, QString percent, QColor color);
    void sigGroupStatus(Market::EMarketType type, QString status);

public slots:
    // The rows of window `index` that can be seen now: the same window as last time asks
    // only for what entered, another window asks for every key; what left is cancelled.
    void SubscribeQuoteSet(QSet<instrument_key>& keys, int index);
    void UnsubscribeQuoteAll();
    void UnsubscribeQuoteSet(QSet<instrument_key>& keys);
    void SubscribeQuote(instrument_key key);
    void UnsubscribeQuote(instrument_key key);
    // The group's state is that instrument's from now on: "--" until it is known, which
    // may be at once.
    void FollowGroupStatus(Market::EMarketType group, const instrument_key& key);

private slots:
    void OnStatic(CStaticShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void OnDyna(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void OnPreDyna(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void OnPostDyna(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);

private:
    void RequestQuote(const instrument_key& key);
    void CancelQuote(const instrument_key& key);
    void EmitValue(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common,
                   void (QuoteHandler::*signal)(instrument_key, QString, QString, QString, QColor));

    int m_lastIndex = -1;
    QSet<instrument_key> m_subscribed;
    QMap<instrument_key, CRequestObj*> m_requests;
    struct GroupStatus
    {
        instrument_key key;
        CMarketStatusObj* request = nullptr;
    };
    QMap<Market::EMarketType, GroupStatus> m_groupStatus;
};
