#pragma once

// The stock header against the loopback back ends: a user logged in with one account kind
// on the loopback trading back end, and a header fed either by a handicap request object of
// its own (the test hands it display records) or by the quote library's shared one (records
// from the loopback quote server and stock details from the back end's "/detail").
#include "CBasicInfoWnd.h"
#include "CFinancingInfoWnd.h"
#include "CGetTradeClientToken.h"
#include "CGlobalVar.h"
#include "CQuoteFactory.h"
#include "CRequestObj.h"
#include "CToast.h"
#include "QuoteApiLoopback.h"
#include "QuoteShowInfo.h"
#include "TradeBackEnd.h"
#include "VornQtQuoteDataCenterCommonInfo.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace StockHeaderTest {

// The figures of one snapshot record.
struct Snapshot
{
    const char* price;
    const char* change;
    const char* percent;
    int colorIndex; // 0 rising, 1 falling, 2 unchanged
    qint64 time;
};

class StockHeader : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        QuoteCenterTest::QuoteApiLoopback::Instance();
        WidgetTrade::TradeBackEnd::Get();
    }

    void SetUp() override { LogIn(0); }

    void TearDown() override
    {
        header.reset();
        CloseToasts();
    }

    static WidgetTrade::TradeBackEnd& backEnd() { return WidgetTrade::TradeBackEnd::Get(); }

    // The next header reads this account kind when it is built.
    static void LogIn(int kind, const char* accountType = "C")
    {
        QJsonObject account = WidgetTrade::Account(kind, "header-token");
        account.insert(QStringLiteral("account_type"), QLatin1String(accountType));
        backEnd().StartTest(account);
    }

    // A header in the handicap panel's width; own = false follows the quote library's
    // shared handicap object instead of one of the test's.
    void Build(bool own = true, int width = 330)
    {
        header.reset();
        source.reset(own ? CQuoteFactory::CreateObj(REQUEST_HANDICAP) : nullptr);
        header = std::make_unique<CBasicInfoWnd>(nullptr, source.get());
        header->resize(width, 150);
        header->show();
    }

    // Selects the instrument and hands its type on, as the handicap panel does.
    void Show(const char* exchange, const char* code, int type)
    {
        m_key = instrument_key(QLatin1String(exchange), QLatin1String(code));
        CGlobalVar::GetInstance()->SetInstrument(m_key);
        header->SetInstrumentType(type);
    }

    VornQtQuoteDataCenterCommonInfo Common() const
    {
        VornQtQuoteDataCenterCommonInfo common;
        common.exchange = m_key.exchange.toStdString();
        common.code = m_key.code.toStdString();
        return common;
    }

    void Static(const QString& name, const QString& currency, int moneyType)
    {
        CStaticShowInfo info;
        info.m_items[CStaticShowInfo::NAME].text = name;
        info.m_items[CStaticShowInfo::CURRENCY].text = currency;
        info.m_nMoneyType = moneyType;
        emit source->quote_signal_static(&info, Common());
    }

    static CDynaShowInfo DynaOf(const Snapshot& s)
    {
        CDynaShowInfo info;
        info.m_items[CDynaShowInfo::LAST_PRICE] = {QLatin1String(s.price), QColor(), s.colorIndex};
        info.m_items[CDynaShowInfo::CHANGE] = {QLatin1String(s.change), QColor(), s.colorIndex};
        info.m_items[CDynaShowInfo::CHANGE_PERCENT] = {QLatin1String(s.percent), QColor(), s.colorIndex};
        info.m_time = s.time;
        return info;
    }

    void Dyna(const Snapshot& s)
    {
        CDynaShowInfo info = DynaOf(s);
        emit source->quote_signal_dyna(&info, Common());
    }
    void Pre(const Snapshot& s)
    {
        CDynaShowInfo info = DynaOf(s);
        emit source->quote_signal_predyna(&info, Common());
    }
    void Post(const Snapshot& s)
    {
        CDynaShowInfo info = DynaOf(s);
        emit source->quote_signal_postdyna(&info, Common());
    }

    void Status(const QString& text, EBidding phase)
    {
        CInstrumentStatusShowInfo info;
        info.m_strStatus = text;
        info.m_eBidding = phase;
        emit source->quote_signal_status(&info, Common());
    }

    void Detail(const CRspStockDetail::StStockDetail& detail)
    {
        CStockShowInfo info;
        info.m_detail = detail;
        info.m_items[CStockShowInfo::NAME].text = detail.name.empty() ? QStringLiteral("--") : QString::fromStdString(detail.name);
        emit source->quote_signal_stock_detail(&info, Common());
    }

    template <class T = QWidget>
    T* Child(const char* name) const
    {
        return header->findChild<T*>(QLatin1String(name));
    }
    QString Text(const char* name) const
    {
        if (auto* label = Child<QLabel>(name))
            return label->text();
        if (auto* button = Child<QPushButton>(name))
            return button->text();
        return QStringLiteral("<no %1>").arg(QLatin1String(name));
    }
    bool Shown(const char* name) const
    {
        QWidget* widget = Child(name);
        return widget && widget->isVisibleTo(header.get());
    }

    static QList<CToast*> Toasts()
    {
        QList<CToast*> toasts;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* toast = qobject_cast<CToast*>(widget); toast && toast->isVisible())
                toasts << toast;
        return toasts;
    }
    static QString ToastText(CToast* toast) { return toast->findChild<QLabel*>(QStringLiteral("text"))->text(); }
    static void CloseToasts()
    {
        for (CToast* toast : Toasts())
            toast->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<CRequestObj> source;
    std::unique_ptr<CBasicInfoWnd> header;
    instrument_key m_key;
};

} // namespace StockHeaderTest
