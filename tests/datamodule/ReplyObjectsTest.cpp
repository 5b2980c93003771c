// Ownership, copies and header rules of the quote reply objects.

#include "HistoryTestSupport.h"
#include "ReplyObjectFixtures.h"

#include "VexaDataModuleQuoteResponseBase.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QtGlobal>

#include <memory>
#include <type_traits>
#include <vector>

using namespace ReplyFixtures;

namespace {

// ---- one description per reply kind ----------------------------------------------------

template <class ReplyT, class ContentT, auto Fill>
struct Kind
{
    using Reply = ReplyT;
    using Content = ContentT;
    // The filler's result goes straight into the record's constructor. The raw pointer belongs to
    // the caller until AddContentItem() hands it to a reply. This body is instantiated only when
    // something calls it.
    static Content* NewRecord(int seed) { return new Content(Fill(seed)); }
    static std::unique_ptr<Reply> NewReply() { return std::make_unique<Reply>(); }
    // Kinds without members of their own add nothing here. A derived kind that declares the same
    // static name hides this one, so calls through K:: reach the most specific version without
    // virtual functions.
    static QString DumpOwn(const Reply&) { return {}; }
    static QString OwnText() { return {}; }
};

// Fill is nullptr here, which cannot be called. NewRecord() therefore has to be hidden: the
// inherited body would fail to compile as soon as a test asked for a record.
struct HeartbeatKind
    : Kind<VornQtDataModuleQuoteResponseHeartbeat, VornQtDataModuleQuoteResponseHeartbeatContent, nullptr>
{
    static Content* NewRecord(int) { return new Content(); }
};

// The flag is the one thing this kind adds to the dump. NewReply() sets it to true, the opposite
// of its default, so a copy that loses it gives "0" where the source gives "1".
struct StatisticsKind : Kind<VornQtDataModuleQuoteResponseStatistics,
                             VornQtDataModuleQuoteResponseStatisticsContent, &FilledStatistics>
{
    static std::unique_ptr<Reply> NewReply()
    {
        auto reply = std::make_unique<Reply>();
        reply->SetTradingDayChanged(true);
        return reply;
    }
    static QString DumpOwn(const Reply& reply) { return QString::number(reply.IsTradingDayChanged()); }
};

// Builds the reply through a fillable subclass but returns it as the plain Reply type. Copies made
// from it are therefore plain list replies, and deletion goes through the base pointer.
struct InstrumentListKind : Kind<VornQtDataModuleQuoteResponseInstrumentList,
                                 VornQtDataModuleQuoteResponseInstrumentListContent, &FilledInstrumentList>
{
    static std::unique_ptr<Reply> NewReply()
    {
        auto reply = std::make_unique<FillableInstrumentList>();
        // These three numbers all differ from each other and from the default 0, so a member that
        // is dropped or swapped in copying changes the dump.
        reply->SetLastUpdateTime(1704150000);
        reply->SetStartID(50);
        reply->SetEndID(99);
        reply->AddHotInstruContentItem(
            new VornQtDataModuleQuoteResponseInstrumentListHotInstruContentItem(FilledHotInstru(0)));
        reply->AddHotInstruContentItem(
            new VornQtDataModuleQuoteResponseInstrumentListHotInstruContentItem(FilledHotInstru(1)));
        return reply;
    }
    static QString DumpOwn(const Reply& reply)
    {
        // For a reply from NewReply() this gives "1704150000/50/99", followed by a bar and a dump
        // for each of the two hot entries in list order.
        QString text = QStringLiteral("%1/%2/%3")
                           .arg(reply.GetLastUpdateTime())
                           .arg(reply.GetStartID())
                           .arg(reply.GetEndID());
        for (const auto* hot : reply.GetResponseHotInstruContentList())
            text += QLatin1Char('|') + Dump(*hot);
        return text;
    }
    static QString OwnText()
    {
        // A fresh list reply prints its window and the hot count even when both are empty, so the
        // default text is longer than that of the other kinds.
        return QString::fromUtf8("最后更新时间:0\n开始位置:0\n结束位置:0\n热门合约共0条\n");
    }
};

using AllKinds = testing::Types<
    Kind<VornQtDataModuleQuoteResponseDyna, VornQtDataModuleQuoteResponseDynaContent, &FilledDyna>,
    Kind<VornQtDataModuleQuoteResponseKLine, VornQtDataModuleQuoteResponseKLineContent, &FilledKLine>,
    Kind<VornQtDataModuleQuoteResponseMin, VornQtDataModuleQuoteResponseMinContent, &FilledMin>,
    Kind<VornQtDataModuleQuoteResponseTick, VornQtDataModuleQuoteResponseTickContent, &FilledTick>,
    StatisticsKind,
    Kind<VornQtDataModuleQuoteResponseMMP, VornQtDataModuleQuoteResponseMMPContent, &FilledMMP>,
    Kind<VornQtDataModuleQuoteResponseLevel2, VornQtDataModuleQuoteResponseLevel2Content, &FilledLevel2>,
    Kind<VornQtDataModuleQuoteResponseBrokerRow, VornQtDataModuleQuoteResponseBrokerRowContent, &FilledBrokerRow>,
    Kind<VornQtDataModuleQuoteResponseStatic, VornQtDataModuleQuoteResponseStaticContent, &FilledStatic>,
    InstrumentListKind,
    Kind<VornQtDataModuleQuoteResponseInstStatus, VornQtDataModuleQuoteResponseInstStatusContent, &FilledInstStatus>,
    Kind<VornQtDataModuleQuoteResponseKLineIndicat, VornQtDataModuleQuoteResponseKLineIndicatContent,
         &FilledKLineIndicat>,
    HeartbeatKind>;

// Runs each typed test once per entry in AllKinds. K supplies the parts that differ between kinds,
// and the two helpers turn a reply into one string, so tests can compare whole replies without
// knowing their fields.
template <class K>
class EveryReplyKind : public testing::Test
{
protected:
    using Reply = typename K::Reply;
    using Content = typename K::Content;

    // A reply with a header, the kind's own members and three different records.
    static std::unique_ptr<Reply> FilledReply()
    {
        auto reply = K::NewReply();
        SetHeader(*reply);
        reply->AddContentItem(K::NewRecord(0));
        // A default record sits between the two filled ones, so for kinds with a filler a
        // reversed, shortened or reordered list no longer matches.
        reply->AddContentItem(new Content());
        reply->AddContentItem(K::NewRecord(1));
        return reply;
    }

    // Everything a reply holds, field by field, and its text.
    static QString FullDump(const Reply& reply)
    {
        // The parts are joined by '#': header, own members, one part per record, then ToString().
        // A difference in a field that the reply's text leaves out still shows up here.
        QString text = DumpReplyHeader(reply) + QLatin1Char('#') + K::DumpOwn(reply);
        for (const auto* item : reply.GetResponseContentList()) {
            // The list holds base pointers. A copy that rebuilt its records as the base type would
            // fail this cast and put "foreign record" in the dump.
            const auto* record = dynamic_cast<const Content*>(item);
            text += QLatin1Char('#') + (record != nullptr ? Dump(*record) : QStringLiteral("foreign record"));
        }
        return text + QLatin1Char('#') + reply.ToString();
    }
};
TYPED_TEST_SUITE(EveryReplyKind, AllKinds);

TYPED_TEST(EveryReplyKind, StartsEmptyWithDefaultHeader)
{
    using Reply = typename TestFixture::Reply;
    const Reply reply;
    EXPECT_EQ(DumpReplyHeader(reply), "req=0;msg=1;err=0;msgText=;source=;sub=0;service=0;count=0");
    EXPECT_FALSE(reply.HasError());
    // The count line is printed even with no records, and no record blocks follow it. Text from
    // the kind itself comes last.
    EXPECT_EQ(reply.ToString(), QString::fromUtf8("ReqID=0\nErrorCode=0\nErrorMsg=\n共0条\n") + TypeParam::OwnText());
}

// Covers the pointer constructor, the copy constructor and assignment, all from one source that is
// destroyed before the copies are read.
TYPED_TEST(EveryReplyKind, CopiesShareNothingWithTheirSource)
{
    using Reply = typename TestFixture::Reply;
    // The expected text comes from a separate, equally filled reply and is held by value, so it
    // does not depend on the lifetime of the source below.
    const QString expected = TestFixture::FullDump(*TestFixture::FilledReply());

    std::vector<std::unique_ptr<Reply>> copies;
    {
        std::unique_ptr<Reply> source = TestFixture::FilledReply();
        // A reply type without a constructor from a pointer skips this branch at compile time; the
        // other two ways of copying are still tested.
        if constexpr (std::is_constructible_v<Reply, const Reply*>)
            copies.push_back(std::make_unique<Reply>(source.get()));
        copies.push_back(std::make_unique<Reply>(*source));
        auto assigned = TypeParam::NewReply();
        // The target already holds a record, so assignment has to replace its list. Appending
        // instead would leave four records rather than three. An instrument list target also
        // starts with its own two hot entries.
        assigned->AddContentItem(TypeParam::NewRecord(7));
        *assigned = *source;
        copies.push_back(std::move(assigned));

        // Compares every pair, nine per copy. Equal text alone would not reveal a shared record
        // while the source is still alive.
        for (const auto& copy : copies) {
            for (const auto* mine : copy->GetResponseContentList())
                for (const auto* theirs : source->GetResponseContentList())
                    EXPECT_NE(mine, theirs);
        }
    } // The source and its records end here; the copies must not touch them again.

    // The dump reads every record, so a copy that still pointed into the source would now be
    // reading deleted memory.
    for (const auto& copy : copies)
        EXPECT_EQ(TestFixture::FullDump(*copy), expected);
}

// An assignment that empties its target first would delete the very records it is about to copy.
// The dump taken beforehand would then no longer match.
TYPED_TEST(EveryReplyKind, AssigningToItselfChangesNothing)
{
    auto reply = TestFixture::FilledReply();
    const QString before = TestFixture::FullDump(*reply);
    const auto& same = *reply;
    *reply = same;
    EXPECT_EQ(TestFixture::FullDump(*reply), before);

    // The front record is the filled one from NewRecord(0). The reply still owns it, so it is only
    // borrowed here.
    auto* record = dynamic_cast<typename TestFixture::Content*>(reply->GetResponseContentList().front());
    ASSERT_NE(record, nullptr);
    // The same check one level down. It matters most for records that hold a pointer of their own,
    // as the static record does with its trade time.
    const QString recordBefore = Dump(*record);
    const auto& sameRecord = *record;
    *record = sameRecord;
    EXPECT_EQ(Dump(*record), recordBefore);
}

TYPED_TEST(EveryReplyKind, CopyingFromNullGivesDefaults)
{
    using Reply = typename TestFixture::Reply;
    using Content = typename TestFixture::Content;
    // Both branches depend on the type having a constructor from a pointer. A type without one
    // passes this test with nothing checked.
    if constexpr (std::is_constructible_v<Reply, const Reply*>) {
        // The cast gives the argument the exact type that the condition above asked about.
        const Reply fromNull(static_cast<const Reply*>(nullptr));
        EXPECT_EQ(TestFixture::FullDump(fromNull), TestFixture::FullDump(Reply()));
    }
    if constexpr (std::is_constructible_v<Content, const Content*>) {
        const Content fromNull(static_cast<const Content*>(nullptr));
        EXPECT_EQ(Dump(fromNull), Dump(Content()));
    }
}

// ---- header and error state ------------------------------------------------------------

TEST(ReplyHeader, HasErrorWhenEitherErrorIsSet)
{
    struct Case
    {
        int64_t errorCode;
        Quote::VexaDataModuleQuoteServiceError serviceError;
        bool quoteHasError;
    };
    // The rows cover no error, a service error alone, a head code alone, and both together. A
    // negative code counts as an error just like a positive one.
    const Case cases[] = {
        {0, Quote::ErrServiceOK, false},
        {0, Quote::ErrServiceAlreadySubscribe, true},
        {0, Quote::ErrServiceEnd, true},
        {7001, Quote::ErrServiceOK, true},
        {-1, Quote::ErrServiceHistotyDataNotExist, true},
    };
    for (const Case& c : cases) {
        VornQtDataModuleQuoteResponseDyna reply;
        reply.SetErrorCode(c.errorCode);
        reply.SetServiceError(c.serviceError);
        EXPECT_EQ(reply.HasError(), c.quoteHasError) << c.errorCode << " " << c.serviceError;

        // The plain reply base knows only the head's error code.
        VornQtDataModuleReponseBase head;
        // With code 0 and ErrServiceEnd the quote reply reports an error while this head does not.
        head.SetErrorCode(c.errorCode);
        EXPECT_EQ(head.HasError(), c.errorCode != 0);
    }
}

// At this level the data filler only logs a reminder and the buffer parser returns false. Neither
// may touch the header, so it is dumped before and after.
TEST(ReplyHeader, BaseOperationsOfTheFillersChangeNothing)
{
    VornQtDataModuleResponseQuoteBase reply;
    SetHeader(reply);
    const QString before = DumpReplyHeader(reply);

    QStringList debugLines;
    {
        // The recorder exists only inside this block, so its messages are copied out before it
        // ends.
        const KestTest::LogRecorder lines;
        int internalReply = 0;
        reply.FillDataWithData(&internalReply);
        debugLines = lines.Messages(QtDebugMsg);
    }

    EXPECT_EQ(debugLines, QStringList{"Please implement FillDataWithData in SubClass"});
    EXPECT_FALSE(reply.ParseContentBuffer(nullptr));
    EXPECT_EQ(DumpReplyHeader(reply), before);
}

// The using-declaration makes FillCommonInfo() public here, so the test can call it directly.
class FillableQuoteReply : public VornQtDataModuleResponseQuoteBase
{
public:
    using VornQtDataModuleResponseQuoteBase::FillCommonInfo;
};

TEST(ReplyHeader, CommonInfoComesFromTheDecodedReply)
{
    FillableQuoteReply reply;
    reply.SetSubType(Quote::SubOff);
    reply.SetServiceError(Quote::ErrServiceSubOffReqID);
    // A null source leaves both values as they were set above; it does not reset them.
    reply.FillCommonInfo(nullptr);
    EXPECT_EQ(reply.GetSubType(), Quote::SubOff);
    EXPECT_EQ(reply.GetServiceError(), Quote::ErrServiceSubOffReqID);

    Quote::VexaDataModuleQuoteResponseBase decoded;
    decoded.SetSubType(Quote::SubOn);
    decoded.SetServiceError(Quote::ErrServiceAlreadySubscribe);
    reply.FillCommonInfo(&decoded);
    EXPECT_EQ(reply.GetSubType(), Quote::SubOn);
    EXPECT_EQ(reply.GetServiceError(), Quote::ErrServiceAlreadySubscribe);
    // No head error code was ever set, so this error comes from the copied service error alone.
    EXPECT_TRUE(reply.HasError());
}

// ---- ownership of the records ----------------------------------------------------------

class CountedRecord : public VornQtDataModuleResponseQuoteContentBase
{
public:
    // The counter is borrowed and must outlive the record. The tests declare it before the reply,
    // so it is destroyed after it.
    explicit CountedRecord(int* deleted)
        : m_deleted(deleted)
    {
    }
    ~CountedRecord() override { ++*m_deleted; }

private:
    int* m_deleted;
};

TEST(ReplyRecords, TheReplyOwnsWhatIsAddedAndDeletesWhatItDrops)
{
    int deleted = 0;
    auto* a = new CountedRecord(&deleted);
    auto* b = new CountedRecord(&deleted);
    auto* c = new CountedRecord(&deleted);
    VornQtDataModuleQuoteResponseTick reply;
    reply.AddContentItem(a);
    reply.AddContentItem(b);
    reply.AddFrontContentItem(c);
    // Null is ignored at both ends; the list below still has exactly three entries.
    reply.AddContentItem(nullptr);
    reply.AddFrontContentItem(nullptr);

    using List = VornQtDataModuleResponseQuoteBase::ContentList;
    List list = reply.GetResponseContentList();
    // Appending a and b and then putting c in front gives c, a, b.
    EXPECT_EQ(list, (List{c, a, b}));
    list.clear(); // only the copy
    EXPECT_EQ(reply.GetResponseContentList().size(), 3u);

    reply.RemoveLastItem(); // b, the last one appended
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(reply.GetResponseContentList(), (List{c, a}));

    // Deletes the remaining c and a, which takes the count from 1 to 3. From here on all three raw
    // pointers dangle.
    reply.Clear();
    EXPECT_EQ(deleted, 3);
    EXPECT_TRUE(reply.GetResponseContentList().empty());
    // Both calls must do nothing on an empty list. The unchanged count shows that no record is
    // deleted twice.
    reply.Clear();
    reply.RemoveLastItem();
    EXPECT_EQ(deleted, 3);
}

TEST(ReplyRecords, DeletingThroughTheBaseDeletesEveryRecord)
{
    int deleted = 0;
    auto reply = std::make_unique<FillableInstrumentList>();
    for (int i = 0; i < 4; ++i)
        reply->AddContentItem(new CountedRecord(&deleted));
    reply->AddHotInstruContentItem(new VornQtDataModuleQuoteResponseInstrumentListHotInstruContentItem(FilledHotInstru()));

    // release() gives up the pointer without deleting, so the reset below is the only deletion. It
    // goes through the root type and needs a virtual destructor there to reach the records.
    std::unique_ptr<VornQtDataModuleReponseBase> asBase(reply.release());
    asBase.reset();
    EXPECT_EQ(deleted, 4);
}

// ---- kind-specific members -------------------------------------------------------------

TEST(StatisticsReply, TradingDayFlagStartsFalseAndTravelsWithCopies)
{
    VornQtDataModuleQuoteResponseStatistics reply;
    EXPECT_FALSE(reply.IsTradingDayChanged());
    reply.SetTradingDayChanged(true);
    EXPECT_TRUE(VornQtDataModuleQuoteResponseStatistics(&reply).IsTradingDayChanged());
    VornQtDataModuleQuoteResponseStatistics assigned;
    assigned = reply;
    EXPECT_TRUE(assigned.IsTradingDayChanged());
    // Changing the source afterwards must not reach the copy that was assigned earlier.
    reply.SetTradingDayChanged(false);
    EXPECT_TRUE(assigned.IsTradingDayChanged());
}

// The trade time sits behind a pointer, so copying that pointer alone would leave the cached
// record tied to the life of the reply.
TEST(StaticRecord, ACachedCopyKeepsItsOwnTradeTime)
{
    auto reply = std::make_unique<VornQtDataModuleQuoteResponseStatic>();
    reply->AddContentItem(new VornQtDataModuleQuoteResponseStaticContent(FilledStatic()));
    const auto* received =
        dynamic_cast<const VornQtDataModuleQuoteResponseStaticContent*>(reply->GetResponseContentList().front());
    ASSERT_NE(received, nullptr);

    // The way a display cache keeps it: default-constructed, then assigned.
    VornQtDataModuleQuoteResponseStaticContent cached;
    EXPECT_EQ(cached.GetTradeTime(), nullptr);
    cached = *received;
    ASSERT_NE(cached.GetTradeTime(), nullptr);
    // This comparison has to come before the reset, which deletes the received record together
    // with its reply.
    EXPECT_NE(cached.GetTradeTime(), received->GetTradeTime());
    reply.reset();

    // Reads the duration list after the received record is gone, so the cached copy must own it.
    EXPECT_EQ(cached.GetTradeTime()->GetDurationList(), (std::list<int64_t>{930, 1200, 1300, 1600}));
    EXPECT_EQ(Dump(cached), Dump(VornQtDataModuleQuoteResponseStaticContent(FilledStatic())));

    // Assigning a record without a trade time drops the cached one.
    cached = VornQtDataModuleQuoteResponseStaticContent();
    EXPECT_EQ(cached.GetTradeTime(), nullptr);
}

TEST(KLineRecord, SettersStoreValuesAndCopiesStayApart)
{
    // Each setter gets a value that no other setter gets, so two setters writing to each other's
    // field would change the dump.
    VornQtDataModuleQuoteResponseKLineContent bar;
    bar.SetTradingDay(20240103);
    bar.SetTime(1704245400);
    bar.SetHighestPrice(10.5);
    bar.SetOpenPrice(10.1);
    bar.SetLowestPrice(9.9);
    bar.SetClosePrice(10.2);
    bar.SetVolume(-5);
    bar.SetAmount(1e300);
    bar.SetTickCount(3);
    // The smallest 64-bit value, the negative volume and the huge amount must all be stored as
    // given, without clamping.
    bar.SetTotalVolume(INT64_MIN);
    bar.SetTotalAmount(-0.5);
    // Builds the same bar by field name, a second route that does not go through the setters.
    VornQtDataModuleQuoteResponseKLineContent::Fields expected;
    expected.TradingDay = 20240103;
    expected.Time = 1704245400;
    expected.HighestPrice = 10.5;
    expected.OpenPrice = 10.1;
    expected.LowestPrice = 9.9;
    expected.ClosePrice = 10.2;
    expected.Volume = -5;
    expected.Amount = 1e300;
    expected.TickCount = 3;
    expected.TotalVolume = INT64_MIN;
    expected.TotalAmount = -0.5;
    EXPECT_EQ(Dump(bar), Dump(VornQtDataModuleQuoteResponseKLineContent(expected)));

    VornQtDataModuleQuoteResponseKLineContent copy(&bar);
    copy.SetVolume(100);
    copy.SetTotalAmount(7);
    EXPECT_EQ(bar.GetVolume(), -5);
    EXPECT_EQ(bar.GetTotalAmount(), -0.5);
}

} // namespace
