#pragma once

// Today's orders and deals of the three back ends as their replies list them, a view of
// the current account filled through its real request sender, and cells painted into
// pictures.

#include "CalendarWidget.h"
#include "CBaseRecordDelegate.h"
#include "CBaseRecordView.h"
#include "CBaseTradeMode.h"
#include "CGetTradeClientToken.h"
#include "CStyleSheet.h"
#include "CTradeStep.h"
#include "CTradeTableView.h"
#include "CalendarWidget.h"
#include "PictureCheck.h"
#include "Screenshot.h"
#include "ToastSupport.h"
#include "TradeBackEnd.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QDate>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace RecordsTest {

using WidgetTrade::TradeBackEnd;

constexpr const char* kLoginToken = "login-rec-41";
constexpr const char* kTradeToken = "trade-rec-77";

// The back-end paths of one account kind.
struct KindPaths
{
    QByteArray todayOrders;
    QByteArray cancel;
    QByteArray history;
};

inline KindPaths PathsOf(int kind)
{
    switch (kind) {
    case 2:
        return {"/todayOrderIB", "/orderActionCancelIB", "/historyOrderIB"};
    case 3:
        return {"/todayOrderST", "/orderActionCancelST", "/historyOrderST"};
    default:
        return {"/todayOrder", "/orderActionCancel", "/historyOrder"};
    }
}

// One of today's orders of the standard and IB back ends.
inline QJsonObject Order(const char* number, const char* market, const char* symbol, const QString& name,
                         const char* price, const char* qty, const char* cancellable,
                         const QString& type = QStringLiteral("限价单"))
{
    return {{"order_no", number},        {"bs_flag", "B"},
            {"bs_desc", "买入"},          {"order_type", "L"},
            {"order_type_desc", type},   {"order_status", "2"},
            {"order_status_desc", "已报"}, {"create_time", "2024-03-05 10:01:02"},
            {"updated_time", "2024-03-05 10:01:02"},
            {"symbol", symbol},          {"name", name},
            {"exchange", market},        {"market", market},
            {"price", price},            {"qty", qty},
            {"exec_price", "0"},         {"exec_qty", "0"},
            {"enable_cancel", cancellable}, {"tif", "当日有效"}};
}

// Cancellable limit, filled, market order.
inline QJsonArray StandardOrders()
{
    QJsonObject filled = Order("D2", "NASDAQ", "AAPL", QStringLiteral("苹果"), "180.500", "10", "0");
    filled["order_status_desc"] = QStringLiteral("已成交");
    filled["exec_price"] = "180.500";
    filled["exec_qty"] = "10";
    return {Order("D1", "HKSE", "00700", QStringLiteral("腾讯控股"), "350.200", "1000", "1"), filled,
            Order("D3", "HKSE", "00005", QStringLiteral("汇丰控股"), "市价", "400", "1", QStringLiteral("市价单"))};
}

// One of today's orders of the ST back end.
inline QJsonObject OrderST(const char* number, const char* market, const char* assetType, const char* symbol,
                           const QString& name, const QString& type, const char* price, const char* lossPrice,
                           const QStringList& related = {}, const char* futureType = "",
                           const char* contractUnit = "")
{
    QJsonObject order = Order(number, market, symbol, name, price, "2", "1", type);
    order["asset_type"] = assetType;
    order["loss_price"] = lossPrice;
    order["future_type"] = futureType;
    order["contract_unit"] = contractUnit;
    order["tif"] = QStringLiteral("撤单前有效");
    order["related_orders"] = QJsonArray::fromStringList(related);
    // ST records name their currency only.
    const bool us = qstrcmp(market, "NASDAQ") == 0 || qstrcmp(market, "COMEX") == 0;
    order["ccy_name"] = us ? QStringLiteral("美元") : QStringLiteral("港元");
    return order;
}

// A linked take-profit/stop-loss pair (take-profit first), an HSI and a GC future, a CFD
// market order.
inline QJsonArray StOrders()
{
    return {OrderST("S-1", "HKSE", "CfdOnStock", "00700", QStringLiteral("腾讯控股"), QStringLiteral("限价盘"), "420.5",
                    "", {"S-2"}),
            OrderST("S-2", "HKSE", "CfdOnStock", "00700", QStringLiteral("腾讯控股"), QStringLiteral("止损限价盘"),
                    "360.25", "361", {"S-1"}),
            OrderST("S-3", "HKEX", "ContractFutures", "HSI2403", QStringLiteral("恒指2403"), QStringLiteral("限价盘"),
                    "16500", "", {}, "HSI", "50"),
            OrderST("S-4", "COMEX", "ContractFutures", "GC2404", QStringLiteral("黄金2404"), QStringLiteral("限价单"),
                    "2050.7", "", {}, "GC", "100"),
            OrderST("S-5", "NASDAQ", "Stock", "AAPL", QStringLiteral("苹果"), QStringLiteral("市价单"), "市价", "")};
}

inline QJsonArray OrdersOf(int kind)
{
    return kind == 3 ? StOrders() : StandardOrders();
}

// The same orders, all filled: today's deals.
inline QJsonArray DealsOf(int kind)
{
    QJsonArray deals;
    for (const QJsonValue& value : OrdersOf(kind)) {
        QJsonObject deal = value.toObject();
        const QString price = deal["price"].toString();
        deal["exec_price"] = price == QStringLiteral("市价") ? QStringLiteral("61.300") : price;
        deal["exec_qty"] = deal["qty"];
        deal["order_status_desc"] = QStringLiteral("已成交");
        deals.append(deal);
    }
    return deals;
}

// The user logged in with one account of the kind, with a trade token.
inline void StartAccount(int kind)
{
    TradeBackEnd::Get().StartTest(WidgetTrade::Account(kind, kLoginToken));
    CGetTradeClientToken::GetInstance()->SetTradeClientToken(kTradeToken);
    CTradeStep::GetInstance()->SetCurStep(SubMenu_Trade);
}

// Asks through the view's request and waits for the rows it pushes.
template <class View, class Ask>
bool LoadThrough(View& view, Ask ask)
{
    QSignalSpy rows(&view, &View::SigDataRows);
    (view.*ask)();
    return rows.wait(30000);
}

// The history pages' today.
inline QDate HistoryToday()
{
    return QDate(2024, 5, 29);
}

// A history page (View) of the account kind, shown at that size; its first show asks the
// kind's back end, which answers with the records. Its today is the clock's.
template <class View>
std::unique_ptr<View> ShownHistoryPage(int kind, const QJsonArray& records, const QSize& size,
                                       TodayClock today = &HistoryToday)
{
    StartAccount(kind);
    TradeBackEnd::Get().ServeJson(PathsOf(kind).history, {{"list", records}});
    auto view = std::make_unique<View>(nullptr, std::move(today));
    QSignalSpy rows(view.get(), &CBaseRecordView::SigDataRows);
    view->resize(size);
    view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    EXPECT_TRUE(rows.wait(30000));
    QApplication::processEvents();
    return view;
}

// A user's double-click: QTest's alone is a bare double-click event, which an item view
// takes for a press.
inline void DoubleClickAt(QWidget* widget, const QPoint& pos)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, pos);
}

// The skin's colours and pictures, for painting.
class DefaultSkin
{
public:
    DefaultSkin() { CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default); }
    ~DefaultSkin() { qApp->setStyleSheet(QString()); }
    DefaultSkin(const DefaultSkin&) = delete;
    DefaultSkin& operator=(const DefaultSkin&) = delete;
};

// The widget's picture as it stands once pending events ran, saved for review, checked not
// blank and returned for the caller's own checks.
inline QImage SavePicture(QWidget* widget, const char* name)
{
    QApplication::processEvents();
    const QImage picture = widget->grab().toImage();
    EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QLatin1String(name)).isEmpty());
    EXPECT_TRUE(KestTest::IsNotBlank(picture));
    return picture;
}

using WidgetTest::CloseToasts;
using WidgetTest::ShownToastText;

// One cell painted alone on black.
inline QImage PaintCell(const CBaseRecordDelegate& painter, const CBaseTradeMode& model, int row, int column,
                        const QSize& size, QStyle::State state = QStyle::State_Enabled)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter on(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(QPoint(), size);
    option.state = state;
    painter.paint(&on, option, model.index(row, column));
    return image;
}

} // namespace RecordsTest
