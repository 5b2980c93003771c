#pragma once

// What the senders make of the records of the trading replies. The back ends name their
// fields alike, so one form serves every record class that has the fields it reads.

#include "EntrustInfos.h"

#include <QVector>

#include <vector>

namespace TradeReplyRecords {

// The fields every back end's today's order gives.
template <class Record>
STodayEntrust TodayEntrust(const Record& record)
{
    STodayEntrust entrust;
    entrust.orderNo = record.order_no;
    entrust.symbol = record.symbol;
    entrust.name = record.name;
    entrust.price = record.price;
    entrust.quantity = record.qty;
    entrust.orderTypeText = record.order_type_desc;
    entrust.market = record.market;
    entrust.sideText = record.bs_desc;
    entrust.statusText = record.order_status_desc;
    entrust.createTime = record.create_time;
    entrust.cancellable = record.enable_cancel;
    return entrust;
}

// A today's order with what of it was filled, in its currency: the fast-trade list shows
// both.
template <class Record>
STodayEntrust TodayEntrustFilled(const Record& record)
{
    STodayEntrust entrust = TodayEntrust(record);
    entrust.filledPrice = record.exec_price;
    entrust.filledQuantity = record.exec_qty;
    entrust.currency = record.ccy;
    entrust.updateTime = record.updated_time;
    return entrust;
}

// The standard back end's today's order, with its validity, fills and currency.
template <class Record>
STodayEntrust TodayEntrustWithFills(const Record& record)
{
    STodayEntrust entrust = TodayEntrustFilled(record);
    entrust.validity = record.tif;
    entrust.currencyName = record.ccy_name;
    return entrust;
}

// A record of history orders: the order's own price, quantity and creation time.
template <class Record>
STradeRecord OrderRecord(const Record& record)
{
    return {record.market,  record.symbol,  record.name, record.price, record.qty, record.bs_desc,
            record.order_status_desc, record.create_time, {}};
}

// A record of deals: what was filled, and when.
template <class Record>
STradeRecord DealRecord(const Record& record)
{
    return {record.market,  record.symbol,  record.name, record.exec_price, record.exec_qty, record.bs_desc,
            record.order_status_desc, record.updated_time, {}};
}

template <class Out, class Record, class Make>
QVector<Out> Map(const std::vector<Record>& records, Make make)
{
    QVector<Out> out;
    out.reserve(int(records.size()));
    for (const Record& record : records)
        out.append(make(record));
    return out;
}

} // namespace TradeReplyRecords
