#pragma once

#include "QuoteTestServer.h"
#include "VornQtQuoteDataCenter.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

namespace QuoteDataCenterTesting {

using Info = VornQtQuoteDataCenterCommonInfo;
using KestTest::QuoteRequest;
using KestTest::QuoteTestServer;
namespace Quote = Tavrel::DataModule::Quote;

constexpr long long kUnset = LLONG_MIN;

// One answer as a receiver saw it while the signal was delivered.
struct Received
{
    QString signal;
    Info info;
    QStringList rows; // one text per content record: price, time, id or code by kind
    bool onOwnerThread = false;
};

QStringList rowsOf(VornQtDataModuleQuoteResponseDyna* reply);
QStringList rowsOf(VornQtDataModuleQuoteResponseMin* reply);
QStringList rowsOf(VornQtDataModuleQuoteResponseKLine* reply);
QStringList rowsOf(VornQtDataModuleQuoteResponseTick* reply);
QStringList rowsOf(VornQtDataModuleQuoteResponseStatic* reply);
QStringList rowsOf(VornQtDataModuleQuoteResponseInstrumentList* reply);
QStringList rowsOf(Tavrel::DataModuleQt::VornQtDataModuleResponseQuoteBase* reply);

// Records every answer and connection report of a data center, in order.
class Recorder : public QObject
{
public:
    explicit Recorder(VornQtQuoteDataCenter* center);

    QList<Received> of(const QString& signal) const;
    int count(const QString& signal) const { return of(signal).size(); }
    bool waitFor(const QString& signal, int total, int timeoutMs = 15000) const;

    QList<Received> received;
    QStringList reports; // connection signals by name
    // Runs inside the delivery of every answer.
    std::function<void(const Received&)> onAnswer;

private:
    template <class R>
    void watch(void (VornQtQuoteDataCenter::*signal)(R*, VornQtQutoteDataCenterResponseInfo), const char* name);

    VornQtQuoteDataCenter* m_center;
};

// Reply bodies the server answers with.
quote::ResponseDyna dynaBody(double lastPrice);
quote::ResponseMin minuteBody(qint64 tradingDay, const QList<qint64>& times, double price = 1);
quote::ResponseKline klineBody(const QList<qint64>& times);
quote::ResponseTick tickBody(qint64 tradingDay, const QList<qint64>& ids);
quote::ResponseStatic staticBody(const std::string& code);
quote::ResponseInstrumentList instrumentListBody(const QStringList& instruments);

// A data center connected to a quote test server over loopback, quick to reconnect.
class QuoteDataCenterTest : public ::testing::Test
{
protected:
    VornQtQuoteDataCenterConfig config() const;
    // Starts the data center and waits until it is connected.
    void connectCenter();
    // Returns once the server has seen everything sent before: a one-shot marker request
    // travels the same connection after it.
    void barrier();
    // Connects and subscribes the regular snapshot of HKSE 00700, which the server answers
    // with `lastPrice`; returns the subscription's request id.
    quint64 subscribeSnapshot(double lastPrice);
    // Requests (heartbeats and markers aside) with this message id and sub type.
    QList<QuoteRequest> seen(int msgId, int sub) const;

    QuoteTestServer server;
    std::unique_ptr<VornQtQuoteDataCenter> center;
    std::unique_ptr<Recorder> recorder;

private:
    int m_markers = 0;
};

} // namespace QuoteDataCenterTesting
