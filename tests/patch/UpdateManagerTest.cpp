/*
 * Pins down what the rest of the updater relies on by name: the manager's own signal and slots,
 * which are looked up by signature text, and the values its getters return before any check has
 * run. The first test works on the shared instance, the second through a fixture.
 */
#include "UpdateManagerFixture.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The updater and the download connect these by their signature texts.
TEST(UpdateManagerMetaTest, DeclaresExactlyTheConnectedSignalAndSlots)
{
    CUpdateManager* manager = CUpdateManager::GetInstance();
    const QMetaObject& meta = CUpdateManager::staticMetaObject;
    // methodOffset() skips what QObject declares, so 5 is one signal, which moc lists first, and
    // four slots.
    EXPECT_EQ(meta.methodCount() - meta.methodOffset(), 5);
    EXPECT_EQ(meta.method(meta.methodOffset()).methodType(), QMetaMethod::Signal);
    EXPECT_TRUE(QSignalSpy(manager, SIGNAL(SigUpdateProgress(QString,int))).isValid());

    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(QUrl(QStringLiteral("data:,x")))));
    // The leading "2" and "1" are what SIGNAL() and SLOT() put before a signature. Such a connect
    // is resolved at run time, so a renamed slot would still compile and only return false here.
    EXPECT_TRUE(QObject::connect(reply.get(), "2finished()", manager, "1SltDownloaded()"));
    EXPECT_TRUE(QObject::connect(reply.get(), "2readyRead()", manager, "1sltDownloadReadyRead()"));
    EXPECT_TRUE(QObject::connect(reply.get(), "2downloadProgress(qint64,qint64)", manager,
                                 "1sltDownloadProgress(qint64,qint64)"));
    // The manager outlives this test, so the reply must not go on driving its slots.
    QObject::disconnect(reply.get(), nullptr, manager, nullptr);
    EXPECT_GE(meta.indexOfSlot("SltStart()"), meta.methodOffset());
    EXPECT_EQ(meta.method(meta.methodCount() - 1).parameterNames(), (QList<QByteArray>{"bytesReceived", "bytesTotal"}));
}

class UpdateManagerStateTest : public KestTest::UpdateManagerTest
{
};

TEST_F(UpdateManagerStateTest, StartsWithNothingGiven)
{
    EXPECT_EQ(Manager()->GetNewVersionStr(), QStringLiteral(" "));
    EXPECT_EQ(Manager()->GetNewVersionDesc(), QStringLiteral(" "));
    EXPECT_EQ(Manager()->GetUpdateType(), CUpdateManager::NoUpdate);
    EXPECT_TRUE(Manager()->IsCompleteUpdate());
    EXPECT_FALSE(Manager()->IsUpdateSuccess());
    EXPECT_FALSE(Manager()->StopUpdateOrNot());
    EXPECT_EQ(Manager()->GetCurVersion(), "6.0.1.066");

    // Reading back without an earlier check finds nothing and changes nothing.
    Manager()->GetUpdateContext();
    EXPECT_EQ(Manager()->GetUpdateType(), CUpdateManager::NoUpdate);
    EXPECT_EQ(Manager()->GetNewVersionStr(), QStringLiteral(" "));
}

} // namespace
