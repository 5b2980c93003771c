#pragma once

// Drives a trade request sender against the loopback trading back end: what reaches the
// server for each operation, and what each reply makes of the notice, the data manager's
// signals, the trade page's refresh and the modal popups.

#include "CBaseDataManage.h"
#include "CBaseTradeReqSend.h"
#include "CTradeHttpDelegate.h"
#include "CTradeStep.h"
#include "LogRecorder.h"
#include "ModalAnswerer.h"
#include "OrderPrompt.h"
#include "TradeBackEnd.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace WidgetTrade {

using Form = QMap<QString, QString>;
using Call = std::function<void(CBaseTradeReqSend&)>;

// One operation and the form the server must decode at its path.
struct FormCase
{
    const char* label;
    Call call;
    QByteArray path;
    Form form;
};

// Runs each operation alone and compares the one request it sends. Neither token nor the
// encoded password of a form may reach the log on the way.
inline void ExpectForms(CBaseTradeReqSend& sender, const std::vector<FormCase>& cases)
{
    TradeBackEnd& backEnd = TradeBackEnd::Get();
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.label);
        backEnd.server.clearRequests();
        KestTest::LogRecorder log;
        c.call(sender);
        ASSERT_TRUE(backEnd.WaitFor(c.path));
        // Anything sent besides would have arrived by the time the replies are handled.
        QTest::qWait(50);
        ASSERT_EQ(backEnd.server.requestCount(), 1);
        EXPECT_EQ(backEnd.LastForm(c.path), c.form);
        const QString logged = log.Messages().join(QLatin1Char('\n'));
        for (const char* key : {"token", "tradeToken", "password"}) {
            const QString secret = c.form.value(QLatin1String(key));
            EXPECT_TRUE(secret.isEmpty() || !logged.contains(secret)) << key << " logged";
        }
    }
}

inline QString NoticeText(const CBaseTradeReqSend& sender)
{
    return sender.ResultPrompt()->findChild<QLabel*>(QStringLiteral("label_text"))->text();
}

// What a sender showed or emitted in answer to one reply.
class SenderWatch
{
public:
    explicit SenderWatch(const CBaseTradeReqSend& sender)
        : m_sender(sender)
        , m_answerer()
    {
        CBaseDataManage* manager = CBaseDataManage::GetInstance();
        Watch(manager, &CBaseDataManage::sigTodayAll, "sigTodayAll");
        Watch(manager, &CBaseDataManage::sigFastTodayAll, "sigFastTodayAll");
        Watch(manager, &CBaseDataManage::sigTodayDeal, "sigTodayDeal");
        Watch(manager, &CBaseDataManage::sigHistAll, "sigHistAll");
        Watch(manager, &CBaseDataManage::sigHistDeal, "sigHistDeal");
        Watch(manager, &CBaseDataManage::sigClientAuthRsp, "sigClientAuthRsp");
        Watch(manager, &CBaseDataManage::sigPortfolIOSymbolRsp, "sigPortfolIOSymbolRsp");
        Watch(manager, &CBaseDataManage::sigTradeSettingRsp, "sigTradeSettingRsp");
        Watch(CTradeStep::GetInstance(), &CTradeStep::Signal_Trade_Detail_Refresh, "refresh");
        m_connections << QObject::connect(CTradeHttpDelegate::GetInstance(), &CTradeHttpDelegate::TokenInvalid,
                                          [this](const std::string&) { emitted << "TokenInvalid"; });
        m_connections << QObject::connect(manager, &CBaseDataManage::sigClientAuthRsp,
                                          [this](int code, double status, const QStringList& texts) {
                                              authCode = code;
                                              authStatus = status;
                                              authTexts = texts;
                                          });
    }
    ~SenderWatch()
    {
        for (const QMetaObject::Connection& connection : qAsConst(m_connections))
            QObject::disconnect(connection);
    }
    SenderWatch(const SenderWatch&) = delete;
    SenderWatch& operator=(const SenderWatch&) = delete;

    // Waits until the reply has shown or emitted something, then a moment for whatever
    // else it brings.
    bool WaitAnswered(int timeoutMs = 30000)
    {
        const bool answered = QTest::qWaitFor(
            [this] { return m_sender.ResultPrompt()->isVisible() || !emitted.isEmpty() || !Popups().isEmpty(); },
            timeoutMs);
        QTest::qWait(50); // whatever else the reply brings
        return answered;
    }

    // The class names of the modal popups that came up (and were closed).
    QStringList Popups() const
    {
        QStringList names;
        for (const WidgetTest::SeenDialog& seen : m_answerer.seen)
            names << seen.className;
        return names;
    }

    // The notice shown, or "" when none is.
    QString Notice() const { return m_sender.ResultPrompt()->isVisible() ? NoticeText(m_sender) : QString(); }

    QStringList emitted;
    int authCode = -100;
    double authStatus = -100;
    QStringList authTexts;

private:
    template <class Object, class... Args>
    void Watch(Object* object, void (Object::*signal)(Args...), const char* name)
    {
        m_connections << QObject::connect(object, signal, [this, name] { emitted << QLatin1String(name); });
    }

    const CBaseTradeReqSend& m_sender;
    WidgetTest::ModalAnswerer m_answerer;
    QList<QMetaObject::Connection> m_connections;
};

// One reply and what it must bring.
struct OutcomeCase
{
    const char* label;
    QByteArray path;
    KestTest::HttpReply reply;
    Call call;
    QString notice;         // the notice's text; "" for none; ending in "*": its start
    QStringList emitted;    // data manager signals, "refresh" and "TokenInvalid", in order
    QStringList popups;     // modal popups by class
};

inline KestTest::HttpReply Status(double status, const char* info = "", const char* data = "{}")
{
    return KestTest::HttpReply::json(QByteArray(R"({"status":)") + QByteArray::number(status) + R"(,"info":")" + info
                                     + R"(","data":)" + data + "}");
}

inline void ExpectOutcomes(CBaseTradeReqSend& sender, const std::vector<OutcomeCase>& cases)
{
    TradeBackEnd& backEnd = TradeBackEnd::Get();
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.label);
        sender.ResultPrompt()->hide();
        backEnd.Serve(c.path, c.reply);
        SenderWatch watch(sender);
        c.call(sender);
        ASSERT_TRUE(watch.WaitAnswered());
        if (c.notice.endsWith(QLatin1Char('*'))) {
            EXPECT_TRUE(watch.Notice().startsWith(c.notice.chopped(1))) << watch.Notice().toStdString();
            EXPECT_GT(watch.Notice().size(), c.notice.size()) << "a text after the title";
        } else {
            EXPECT_EQ(watch.Notice(), c.notice);
        }
        EXPECT_EQ(watch.emitted, c.emitted);
        EXPECT_EQ(watch.Popups(), c.popups);
    }
    sender.ResultPrompt()->hide();
}

} // namespace WidgetTrade
