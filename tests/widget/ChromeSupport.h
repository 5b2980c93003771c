#pragma once

#include "CRequestObj.h"
#include "CUserMngCenter.h"
#include "LoginBackEnd.h"
#include "QuoteShowInfo.h"

#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace WidgetTest {

// One account of a login reply with the fields the main window's chrome reads.
inline QJsonObject ChromeAccount(const char* broker, const char* tradeAccount, const QJsonObject& extra = {})
{
    QJsonObject account = Account(broker, "uid-7", "tok-7", tradeAccount);
    for (auto it = extra.begin(); it != extra.end(); ++it)
        account.insert(it.key(), it.value());
    return account;
}

// Logs in through the user back end on loopback, so that the login replies the chrome
// reads are the ones CUserMngCenter parsed from a real answer. The first account is the
// current broker's.
inline void LogIn(const QList<QJsonObject>& accounts)
{
    LoginBackEnd::Get().StartTest(LoginReply(accounts));
    QSignalSpy done(CUserMngCenter::GetInstance(), &CUserMngCenter::SigLogin);
    UserMngRequest::STLogin request;
    request.region = "86";
    request.mobile = "13800000000";
    request.password = "secret";
    CUserMngCenter::GetInstance()->Login(request);
    ASSERT_TRUE(done.wait(10000));
    ASSERT_EQ(done.first().at(0).toInt(), 0);
}

// Stands where the quote library's status request object will stand: the bar only listens
// to its two signals, which the tests emit as that object does.
class StatusSource : public CRequestObj
{
public:
    void SendStatic(CStaticShowInfo*, const VornQtQutoteDataCenterResponseInfo&) override {}
    void SendStatistics(CStatisticsShowInfo*, const VornQtQutoteDataCenterResponseInfo&) override {}
    void SendDyna(CDynaShowInfo*, const VornQtQutoteDataCenterResponseInfo&) override {}
    void SendPreDyna(CDynaShowInfo*, const VornQtQutoteDataCenterResponseInfo&) override {}
    void SendPostDyna(CDynaShowInfo*, const VornQtQutoteDataCenterResponseInfo&) override {}
    void SendTick(CTickShowInfo*, const VornQtQutoteDataCenterResponseInfo&) override {}
    void SendMMP(CMMPShowInfo*, const VornQtQutoteDataCenterResponseInfo&) override {}
    void SendStatus(CInstrumentStatusShowInfo*, const VornQtQutoteDataCenterResponseInfo&) override {}
    void CancelRequest() override {}

    void Dyna(const char* exchange, const char* code, const char* value, const char* change, const char* percent,
              int colorIndex)
    {
        CDynaShowInfo info;
        info.m_items[CDynaShowInfo::LAST_PRICE] = {QLatin1String(value), QColor(), colorIndex};
        info.m_items[CDynaShowInfo::CHANGE] = {QLatin1String(change), QColor(), colorIndex};
        info.m_items[CDynaShowInfo::CHANGE_PERCENT] = {QLatin1String(percent), QColor(), colorIndex};
        emit quote_signal_dyna(&info, Context(exchange, code));
    }

    void Status(const char* exchange, const char* code, const QString& text)
    {
        CInstrumentStatusShowInfo info;
        info.m_strStatus = text;
        emit quote_signal_status(&info, Context(exchange, code));
    }

private:
    static VornQtQuoteDataCenterCommonInfo Context(const char* exchange, const char* code)
    {
        VornQtQuoteDataCenterCommonInfo context;
        context.msgID = 1026;
        context.exchange = exchange;
        context.code = code;
        return context;
    }
};

} // namespace WidgetTest
