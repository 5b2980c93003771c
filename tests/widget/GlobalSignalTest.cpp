/*
 * Pins down the signal hub as its receivers depend on it: by signature text, by argument types
 * that can be queued, and by the little state it holds. The first two tests walk the signature
 * table, comparing it with the hub's meta-object and then emitting each entry through reflection.
 * The third sends typed values from a worker thread to a receiver and compares the copies that
 * arrive. The last covers the stored content type and flag, which it sets again at the end because
 * the hub is shared by the whole process.
 */
#include "CGlobalSignal.h"
#include "FrameTestSupport.h"

#include <QMetaMethod>
#include <QSignalSpy>
#include <QThread>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

// The hub's signals in the order of its signal table, spelled as receivers connect them
// (the instrument key by its unqualified name, as every signal of the GUI spells it).
const char* const kSignals[] = {
    "Signal_FastTrade()",
    "Signal_FastTradeOrderAdd()",
    "Signal_IsTradable(bool)",
    "Signal_QueryIsTradable()",
    "Signal_ReqTradeInfo()",
    "Signal_TradeOrderPrice(const QString&)",
    "Signal_TradeOrderVolume(const QString&)",
    "Signal_TradeOperationResize()",
    "Signal_ResizeFastTrade(int)",
    "Signal_TradePositionInfo(const instrument_key&, const PostionInfo&)",
    "Signal_TradeStopPlOrderAdd()",
    "Signal_TradeGTCNoRemind(bool)",
    "Signal_TradeGTCCancel()",
    "Signal_OrderAddTip()",
    "Signal_PortfolIOSymbolST()",
    "Signal_ChangeTradeMenu(ESubMenu)",
    "Signal_ChangeOptinal(bool)",
    "Signal_ChangeTradeOrders(ETradeOrders)",
    "Signal_ListTotal(EFastTradeSwitchTab, int)",
    "Signal_SwitchMultiColumn(EMultiContentType, EColumnPeriodType, EMultiColumnType)",
    "Signal_AddWarning(PriceWarningInfo)",
    "Signal_WarningFeedback(double, QString)",
    "Signal_WarningRefresh()",
    "Signal_ChangeMinuteType(VornQtBridgeMinuteType, instrument_key)",
    "Signal_ChangeRights()",
};

// Brings a signature into the form moc stores, without spaces or const references:
// "Signal_TradePositionInfo(const instrument_key&, const PostionInfo&)" becomes
// "Signal_TradePositionInfo(instrument_key,PostionInfo)". Both sides of a comparison or lookup
// need this form.
QByteArray Normalized(const char* signature)
{
    return QMetaObject::normalizedSignature(signature);
}

TEST(GlobalSignal, EverySignalExistsInTableOrderWithRegisteredArguments)
{
    CGlobalSignal* hub = CGlobalSignal::GetInstance();
    EXPECT_EQ(hub, CGlobalSignal::GetInstance());
    const QMetaObject* meta = hub->metaObject();

    QList<QByteArray> declared;
    // Starting at methodOffset leaves out the signals inherited from QObject, which would
    // otherwise come first in the list.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        if (meta->method(i).methodType() == QMetaMethod::Signal)
            declared << meta->method(i).methodSignature();
    }
    QList<QByteArray> expected;
    for (const char* signature : kSignals)
        expected << Normalized(signature);
    // Compares whole lists, so an added, removed, renamed or moved signal fails here and the table
    // has to change along with the hub.
    EXPECT_EQ(declared, expected);

    for (const QByteArray& signature : expected) {
        SCOPED_TRACE(signature.toStdString());
        // An unknown signature gives index -1, and method(-1) is an invalid method, which the next
        // assertion catches before its parameters are read.
        const QMetaMethod method = meta->method(meta->indexOfSignal(signature));
        ASSERT_TRUE(method.isValid());
        // A type that cannot be found by its name cannot be copied into a queued event, so a
        // delivery across threads would be dropped at run time.
        for (const QByteArray& type : method.parameterTypes())
            EXPECT_NE(QMetaType::type(type), int(QMetaType::UnknownType)) << type.toStdString();
    }
}

TEST(GlobalSignal, EverySignalConnectsByItsTextAndDelivers)
{
    CGlobalSignal* hub = CGlobalSignal::GetInstance();
    const QMetaObject* meta = hub->metaObject();
    for (const char* signature : kSignals) {
        SCOPED_TRACE(signature);
        // SIGNAL() puts the digit 2 in front of the signature text. The text comes from a table
        // here, so the prefix is added by hand; QSignalSpy rejects a string without it.
        const QByteArray text = QByteArray("2") + Normalized(signature);
        QSignalSpy spy(hub, text.constData());
        ASSERT_TRUE(spy.isValid());

        // Emit with default values of each argument type, created through the meta-type
        // system by name, as a queued delivery would copy them.
        const QMetaMethod method = meta->method(meta->indexOfSignal(Normalized(signature)));
        const QList<QByteArray> types = method.parameterTypes();
        // Three is the largest argument count in the table, reached by Signal_SwitchMultiColumn; a
        // signal with more needs larger arrays and a longer invoke call. The variants own the data
        // that args points into, so they must live until invoke returns.
        QVariant values[3];
        QGenericArgument args[3];
        for (int i = 0; i < types.size(); ++i) {
            // A null copy source makes the variant default-construct a value of the type.
            values[i] = QVariant(QMetaType::type(types[i]), nullptr);
            ASSERT_TRUE(values[i].isValid());
            args[i] = QGenericArgument(types[i].constData(), values[i].constData());
        }
        // Unused entries of args stay empty, and invoke takes the first empty one as the end of
        // the list. The direct connection makes the emission finish before the count is read.
        ASSERT_TRUE(method.invoke(hub, Qt::DirectConnection, args[0], args[1], args[2]));
        EXPECT_EQ(spy.count(), 1);
        // The count check above does not stop the test, so this guards first() against an empty
        // spy.
        ASSERT_EQ(spy.isEmpty() ? 0 : spy.first().size(), types.size());
    }
}

// Slots spelled as the pages that receive the hub's signals spell theirs.
class Receiver : public QObject
{
    Q_OBJECT
public:
    QString price;
    PostionInfo position;
    instrument_key positionKey;
    // Starts at -1 so that a slot that never ran cannot pass for the expected 2.
    int minuteType = -1;
    instrument_key minuteKey;
    QList<int> multiColumn;
    int menu = -1;
    PriceWarningInfo warning;

public slots:
    void slotUpdatePrice(const QString& value) { price = value; }
    void SltPositionInfo(const instrument_key& key, const PostionInfo& info)
    {
        positionKey = key;
        position = info;
    }
    // Takes const references although the signal passes values; both normalize to the same text,
    // so the connection is accepted.
    void SltChangeMinuteType(const VornQtBridgeMinuteType& type, const instrument_key& key)
    {
        minuteType = type;
        minuteKey = key;
    }
    void sltSwitchMultiColumn(EMultiContentType content, EColumnPeriodType period, EMultiColumnType column)
    {
        // The enums are stored as plain numbers in argument order, so the values sent below are
        // expected as {1, 1, 2}.
        multiColumn = {content, period, column};
    }
    void SltChangeTradeMenu(ESubMenu value) { menu = value; }
    void submitPriceWarningRecord(const PriceWarningInfo& data) { warning = data; }
};

TEST(GlobalSignal, ReceiversConnectByTextAcrossThreads)
{
    CGlobalSignal* hub = CGlobalSignal::GetInstance();
    Receiver receiver;
    // Forces queued delivery for each pair, so connecting already fails if an argument type is not
    // registered, before anything is emitted.
    const auto connectByText = [&](const char* signal, const char* slot) {
        return bool(QObject::connect(hub, signal, &receiver, slot, Qt::QueuedConnection));
    };
    ASSERT_TRUE(connectByText(SIGNAL(Signal_TradeOrderPrice(const QString&)), SLOT(slotUpdatePrice(const QString&))));
    ASSERT_TRUE(connectByText(SIGNAL(Signal_TradePositionInfo(const instrument_key&, const PostionInfo&)),
                              SLOT(SltPositionInfo(const instrument_key&, const PostionInfo&))));
    ASSERT_TRUE(connectByText(SIGNAL(Signal_ChangeMinuteType(VornQtBridgeMinuteType, instrument_key)),
                              SLOT(SltChangeMinuteType(const VornQtBridgeMinuteType&, const instrument_key&))));
    ASSERT_TRUE(connectByText(SIGNAL(Signal_SwitchMultiColumn(EMultiContentType, EColumnPeriodType, EMultiColumnType)),
                              SLOT(sltSwitchMultiColumn(EMultiContentType, EColumnPeriodType, EMultiColumnType))));
    ASSERT_TRUE(connectByText(SIGNAL(Signal_ChangeTradeMenu(ESubMenu)), SLOT(SltChangeTradeMenu(ESubMenu))));
    ASSERT_TRUE(connectByText(SIGNAL(Signal_AddWarning(PriceWarningInfo)),
                              SLOT(submitPriceWarningRecord(const PriceWarningInfo&))));

    // Emitted from a worker thread, delivered as copies on the receiver's thread.
    PostionInfo position;
    position.quantity = QStringLiteral("300");
    position.cost = QStringLiteral("412.600");
    position.name = QStringLiteral("腾讯控股");
    position.assetType = 2;
    PriceWarningInfo warning;
    warning.market = QStringLiteral("HKSE");
    warning.code = QStringLiteral("00700");
    warning.riseTo = QStringLiteral("450");
    warning.frequency = 1;
    // The lambda refers to locals of the test, which is why the thread is joined before the test
    // goes on.
    QThread* worker = QThread::create([&] {
        emit hub->Signal_TradeOrderPrice(QStringLiteral("412.800"));
        emit hub->Signal_TradePositionInfo(instrument_key("HKSE", "00700"), position);
        emit hub->Signal_ChangeMinuteType(VornQtBridgeMinuteType(2), instrument_key("NASDAQ", "AAPL"));
        emit hub->Signal_SwitchMultiColumn(MultiContent_Periods, ColumnPeriod_Change, MultiColumn_Nine);
        emit hub->Signal_ChangeTradeMenu(SubMenu_InMoney);
        emit hub->Signal_AddWarning(warning);
    });
    worker->start();
    ASSERT_TRUE(worker->wait(5000));
    delete worker;
    // Events posted from one thread to one receiver arrive in the order sent. The warning is
    // emitted last, so once its code is there the five earlier signals have been delivered too.
    EXPECT_TRUE(QTest::qWaitFor([&] { return receiver.warning.code == QStringLiteral("00700"); }, 5000));

    EXPECT_EQ(receiver.price, QStringLiteral("412.800"));
    EXPECT_EQ(receiver.positionKey, instrument_key("HKSE", "00700"));
    EXPECT_EQ(receiver.position.quantity, QStringLiteral("300"));
    EXPECT_EQ(receiver.position.cost, QStringLiteral("412.600"));
    EXPECT_EQ(receiver.position.name, QStringLiteral("腾讯控股"));
    // The test never sets the price, so this is the default of PostionInfo, carried through the
    // copy with the other fields.
    EXPECT_EQ(receiver.position.price, QStringLiteral("0.0"));
    EXPECT_EQ(receiver.position.assetType, 2);
    EXPECT_EQ(receiver.minuteType, 2);
    EXPECT_EQ(receiver.minuteKey, instrument_key("NASDAQ", "AAPL"));
    EXPECT_EQ(receiver.multiColumn, QList<int>({1, 1, 2}));
    EXPECT_EQ(receiver.menu, int(SubMenu_InMoney));
    EXPECT_EQ(receiver.warning.market, QStringLiteral("HKSE"));
    EXPECT_EQ(receiver.warning.riseTo, QStringLiteral("450"));
    EXPECT_EQ(receiver.warning.frequency, 1);
}

TEST(GlobalSignal, HoldsTheMultiChartContentTypeAndTheFastTradeFlag)
{
    CGlobalSignal* hub = CGlobalSignal::GetInstance();
    // Relies on no earlier test in the process having called the setters; the tests above only
    // emit signals.
    EXPECT_EQ(hub->GetMultiContentType(), 2);
    EXPECT_FALSE(hub->IsFastTradeReq());

    QSignalSpy spy(hub, &CGlobalSignal::Signal_SwitchMultiColumn);
    // With only the content type given, the period and column arguments go out as 0.
    hub->SwitchMultiColumn(MultiContent_Periods);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.first().at(0).value<EMultiContentType>(), MultiContent_Periods);
    EXPECT_EQ(spy.first().at(1).value<EColumnPeriodType>(), 0);
    EXPECT_EQ(spy.first().at(2).value<EMultiColumnType>(), 0);
    // Switching only announces the type: Periods went out as 1, while the stored value is still 2.
    EXPECT_EQ(hub->GetMultiContentType(), 2);

    // A fresh spy starts at zero, so its count covers the two setters alone, without the switch
    // already recorded above.
    QSignalSpy any(hub, &CGlobalSignal::Signal_SwitchMultiColumn);
    hub->SetMultiContentType(MultiContent_Instruments);
    EXPECT_EQ(hub->GetMultiContentType(), MultiContent_Instruments);
    hub->SetIsFastTradeReq(true);
    EXPECT_TRUE(hub->IsFastTradeReq());
    EXPECT_EQ(any.count(), 0);

    hub->SetMultiContentType(MultiContent_None);
    hub->SetIsFastTradeReq(false);
}

} // namespace

#include "GlobalSignalTest.moc"
