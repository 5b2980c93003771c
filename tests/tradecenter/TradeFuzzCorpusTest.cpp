// The seed corpus of the response-class fuzz target must keep feeding each class its own
// reply shapes while the call table changes.
#include "TradeCallTable.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(TradeFuzzCorpus, EveryResponseClassHasSeedsThatPickItAndAreValidReplies)
{
    const std::vector<TradeCall>& calls = TradeCalls::All();
    const QDir corpus(QStringLiteral(KEST_TRADE_FUZZ_CORPUS "/trade_response_classes"));
    const QStringList files = corpus.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty()) << corpus.path().toStdString();
    std::set<std::string> seeded;
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The file needs a selector byte and at least one byte of reply. A shorter file stops the
        // test here, before the first byte is indexed.
        ASSERT_GT(bytes.size(), 1);
        // The class is the file name up to its first dot, so one class can have several seeds.
        const std::string named = name.section('.', 0, 0).toStdString();
        // The first byte modulo the number of calls picks the class: with 40 calls, byte 45 picks
        // entry 5. Adding or reordering calls can therefore change what a seed picks. quint8 keeps
        // 0xFF at 255 where a signed char would be negative.
        const std::string picked = calls[std::size_t(quint8(bytes[0])) % calls.size()].responseClass;
        EXPECT_EQ(picked, named) << "regenerate with fuzz/tradecenter/make_trade_response_corpus.py";
        const QJsonDocument reply = QJsonDocument::fromJson(bytes.mid(1));
        EXPECT_TRUE(reply.isObject() && reply.object().value("status").isDouble());
        seeded.insert(named);
    }
    for (const TradeCall& call : calls)
        EXPECT_TRUE(seeded.count(call.responseClass)) << "no seed for " << call.responseClass;
}
