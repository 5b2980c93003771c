// The price-alert settings dialog and the alert record cache, with live quotes from the
// loopback quote server.
#include "CAddWarningDlg.h"
#include "CGlobalSignal.h"
#include "CHkCode.h"
#include "CToast.h"
#include "CWarningDetailInfo.h"
#include "CWarningRecordCache.h"
#include "ModalAnswerer.h"
#include "QuoteListWorld.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace {

using QuoteListTest::Quote;
using QuoteListTest::QuoteListWorld;

// The editor's widgets, found as a user sees them: the four conditions in reading order.
struct Form
{
    // Looks the widgets up by object name and relies on findChildren returning them in the order
    // of the conditions. The size checks do not stop the test, so value(k) is used: it yields null
    // for an absent entry where plain indexing would run past the list. The pointers belong to the
    // dialog, so a Form may not be used after its dialog is gone.
    explicit Form(QWidget* dialog)
    {
        const QList<QLineEdit*> edits = dialog->findChildren<QLineEdit*>(QStringLiteral("warnEdit"));
        const QList<QLabel*> tipLabels = dialog->findChildren<QLabel*>(QStringLiteral("warnTipLbe"));
        const QList<QCheckBox*> boxList = dialog->findChildren<QCheckBox*>(QStringLiteral("warnBox"));
        const QList<QRadioButton*> radios = dialog->findChildren<QRadioButton*>(QStringLiteral("warnRadio"));
        EXPECT_EQ(edits.size(), 4);
        EXPECT_EQ(tipLabels.size(), 4);
        EXPECT_EQ(boxList.size(), 4);
        EXPECT_EQ(radios.size(), 2);
        for (int k = 0; k < 4; ++k) {
            edit[k] = edits.value(k);
            tip[k] = tipLabels.value(k);
            box[k] = boxList.value(k);
        }
        daily = radios.value(0);
        once = radios.value(1);
        sure = dialog->findChild<QPushButton*>(QStringLiteral("sureBtn"));
        cancel = dialog->findChild<QPushButton*>(QStringLiteral("cancelBtn"));
        price = dialog->findChild<QLabel*>(QStringLiteral("priceLbe"));
    }

    // Indexes into edit, tip and box, so the order here must equal the order in which the dialog
    // creates its four rows.
    enum { Up, Down, DayUp, DayDown };

    QStringList Texts() const
    {
        return {edit[Up]->text(), edit[Down]->text(), edit[DayUp]->text(), edit[DayDown]->text()};
    }
    QStringList Tips() const { return {tip[Up]->text(), tip[Down]->text(), tip[DayUp]->text(), tip[DayDown]->text()}; }
    // Replaces the content through real key events, because setText would go past the line edit's
    // validator. An empty text leaves the field cleared by the Backspace alone.
    void Type(int which, const QString& text) const
    {
        edit[which]->setFocus();
        edit[which]->selectAll();
        QTest::keyClick(edit[which], Qt::Key_Backspace);
        QTest::keyClicks(edit[which], text);
    }

    QLineEdit* edit[4] = {};
    QLabel* tip[4] = {};
    QCheckBox* box[4] = {};
    QRadioButton* daily = nullptr;
    QRadioButton* once = nullptr;
    QPushButton* sure = nullptr;
    QPushButton* cancel = nullptr;
    QLabel* price = nullptr;
};

// The four targets come in the order rise to, fall to, day rise, day fall. They stay strings, so a
// test can tell "0" from an empty target.
PriceWarningInfo Alert(const char* market, const char* code, const char* zd, const char* dd, const char* zf,
                       const char* df, int frequency)
{
    PriceWarningInfo info;
    info.market = QLatin1String(market);
    info.code = QLatin1String(code);
    info.name = QStringLiteral("名称 ") + QLatin1String(code);
    info.riseTo = QLatin1String(zd);
    info.fallTo = QLatin1String(dd);
    info.dayRise = QLatin1String(zf);
    info.dayFall = QLatin1String(df);
    info.frequency = frequency;
    return info;
}

// Replaces the whole cache with these alerts. SwapRecords exchanges contents with its argument, so
// the local map leaves with the old records and drops them.
void Cache(const QList<PriceWarningInfo>& alerts)
{
    QMap<instrument_key, PriceWarningInfo> records;
    for (const PriceWarningInfo& alert : alerts)
        records.insert(instrument_key(alert.market, alert.code), alert);
    CWarningRecordCache::GetInstance()->SwapRecords(records);
}

// Flattens an alert to one comparable line, keeping empty fields visible:
// "NASDAQ|WFLOW|12|11|5||1" has rise 12, fall 11, day rise 5, no day fall and frequency 1. The
// name is left out, so a test that cares about it has to read it separately.
QString Describe(const PriceWarningInfo& info)
{
    return QStringList({info.market, info.code, info.riseTo, info.fallTo, info.dayRise, info.dayFall,
                        QString::number(info.frequency)})
        .join(QLatin1Char('|'));
}

class WarningDialogTest : public QuoteListWorld
{
protected:
    void SetUp() override
    {
        QuoteListWorld::SetUp();
        // The lambda holds this and the connection has no receiver object that would end it. The
        // handle is kept so that TearDown can disconnect before the fixture dies; otherwise a
        // later signal would write into freed memory.
        m_submitted = QObject::connect(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_AddWarning,
                                       [this](const PriceWarningInfo& info) { m_submissions << Describe(info); });
    }
    void TearDown() override
    {
        QObject::disconnect(m_submitted);
        // The swap needs a named map to exchange with. Emptying the singleton keeps one test's
        // alerts from filling the next test's dialog.
        QMap<instrument_key, PriceWarningInfo> none;
        CWarningRecordCache::GetInstance()->SwapRecords(none);
        QuoteListWorld::TearDown();
    }

    // A dialog for the instrument, shown without a modal loop, whose header is live.
    static std::unique_ptr<CAddWarningDlg> Open(const instrument_key& key, const QString& livePrice)
    {
        auto dialog = std::make_unique<CAddWarningDlg>();
        dialog->SetInstrument(key);
        dialog->show();
        Form form(dialog.get());
        // The price label reaches the expected text only when the quote has come in, so callers
        // get a dialog whose tips can already be computed. The Form here is temporary; the caller
        // builds its own from the returned dialog.
        EXPECT_TRUE(WaitFor([&] { return form.price->text() == livePrice; })) << form.price->text().toStdString();
        return dialog;
    }

    // The form is written 500 ms after opening; for an instrument without alert it shows
    // nothing, so only the time tells that it happened.
    static void WaitForFill() { QTest::qWait(800); }


    // One Describe line per Signal_AddWarning, in order of arrival. Tests clear it between steps
    // to count only what the next step submits.
    QStringList m_submissions;
    QMetaObject::Connection m_submitted;
};

// Runs the same inputs through Qt's validator and Python's re and compares the verdicts one by
// one. Qt's validator matches the whole text by itself, while Python's match is tied only to the
// start, so the two agree on inputs like "12a" only if the pattern also closes its own end.
TEST(WarningValidator, AcceptsWhatPythonsReAcceptsWithTheSamePattern)
{
    const QStringList inputs = {
        "0",      "00",      "01",        "1",         "7",         "10",       "1234567",  "12345678", "1234560",
        "123456", "1000001", "9999999",   "0.",        "0.5",       "0.123",    "0.1234",   "1.",       "12.345",
        "12.3456", "123456.7", "1234567.1", "1234567.12", ".5",      "",         "-1",       "1e5",      " 1",
        "1..2",   "1.2.3",   "１２",       "12a",       "100.000",   "0.000",    "00.1",     "9.99",     "1,5"};
    QRegularExpressionValidator validator(QRegularExpression(QLatin1String(CWarningDetailInfo::kInputPattern)));
    QJsonArray qtAnswers;
    // The loop takes a copy because validate wants a modifiable string. An Intermediate verdict,
    // meaning more typing could complete the text, counts as a refusal here.
    for (QString input : inputs) {
        int position = 0;
        qtAnswers.append(validator.validate(input, position) == QValidator::Acceptable);
    }

    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import json, re, sys\n"
                                 "pattern = re.compile(sys.argv[1])\n"
                                 "inputs = json.loads(sys.stdin.buffer.read())\n"
                                 "print(json.dumps([pattern.match(text) is not None for text in inputs]))\n"),
                  QLatin1String(CWarningDetailInfo::kInputPattern)});
    // The inputs travel as UTF-8 JSON and are read from Python's byte stream, so the full-width
    // digits do not depend on the console's encoding.
    python.write(QJsonDocument(QJsonArray::fromStringList(inputs)).toJson(QJsonDocument::Compact));
    // The script reads to the end of its input, so it would wait until the timeout if the channel
    // stayed open.
    python.closeWriteChannel();
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonArray pythonAnswers = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    // A wrong count stops the test here, because the loop below pairs the two lists by index.
    ASSERT_EQ(pythonAnswers.size(), inputs.size());
    for (int k = 0; k < inputs.size(); ++k)
        EXPECT_EQ(qtAnswers.at(k).toBool(), pythonAnswers.at(k).toBool()) << '"' << inputs.at(k).toStdString() << '"';
}

TEST_F(WarningDialogTest, TypingKeepsToTheGrammarAndSplitsASeventhDigit)
{
    // The quote gives the name, the previous close 10 and the last price 10.5; the latter is what
    // the header shows as "10.500".
    SetQuote("NASDAQ", "WTYPE", {"Typing Co", 10, 10.5});
    auto dialog = Open(instrument_key("NASDAQ", "WTYPE"), "10.500");
    Form form(dialog.get());
    const struct
    {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"1234567", "123456.7"}, // the seventh integer digit moves behind the point
        {"12345678", "123456.78"}, {"1234560", "123456"}, {"0123", "0"},      {"1.2345", "1.234"},
        {"00.5", "0.5"},           {"a1-b2", "12"},        {"12.5.6", "12.56"},
    };
    // Each text is typed key by key, so a refused key is simply dropped: "1.2345" loses its fourth
    // decimal and "a1-b2" keeps 12. For "1234560" the seventh digit would give 123456.0, and the
    // expected text is the plain 123456.
    for (const auto& c : cases) {
        form.Type(Form::DayUp, QLatin1String(c.typed));
        EXPECT_EQ(form.edit[Form::DayUp]->text(), QLatin1String(c.shown)) << c.typed;
    }
}

TEST_F(WarningDialogTest, DayTargetsFollowThePreviousCloseToThreeDecimals)
{
    SetQuote("NASDAQ", "WDAY", {"Day Co", 10, 10.5});
    auto dialog = Open(instrument_key("NASDAQ", "WDAY"), "10.500");
    Form form(dialog.get());
    const struct
    {
        int which;
        const char* typed;
        const char* tip;
    } cases[] = {
        {Form::DayUp, "5", "股价到10.500"},    {Form::DayDown, "5", "股价到9.500"},    {Form::DayDown, "150", "股价到0.000"},
        {Form::DayDown, "100", "股价到0.000"}, {Form::DayUp, "0.25", "股价到10.025"}, {Form::DayUp, "250", "股价到35.000"},
    };
    // The base is the previous close 10, not the last price 10.5: 5 down gives 10 × 0.95 = 9.500,
    // where the last price would give 9.975. A fall of 150 percent would end at -5 and is held at
    // 0.000. The tick follows the typing without a click.
    for (const auto& c : cases) {
        form.Type(c.which, QLatin1String(c.typed));
        EXPECT_EQ(form.tip[c.which]->text(), QString::fromUtf8(c.tip)) << c.typed;
        EXPECT_TRUE(form.box[c.which]->isChecked()) << c.typed;
    }
    form.Type(Form::DayDown, QString());
    EXPECT_TRUE(form.tip[Form::DayDown]->text().isEmpty());
    EXPECT_FALSE(form.box[Form::DayDown]->isChecked());
}

TEST_F(WarningDialogTest, PriceTipsWaitForTheFirstPriceAndCapTheRiseText)
{
    // No quote: the last price stays 0 and no percentage can be given.
    auto dialog = std::make_unique<CAddWarningDlg>();
    dialog->SetInstrument(instrument_key("NASDAQ", "WNOQUOTE"));
    dialog->show();
    Form form(dialog.get());
    form.Type(Form::Up, "12");
    EXPECT_TRUE(form.tip[Form::Up]->text().isEmpty()) << form.tip[Form::Up]->text().toStdString();
    // The tick depends on the field having text, not on a price being known.
    EXPECT_TRUE(form.box[Form::Up]->isChecked());
    dialog.reset();

    SetQuote("NASDAQ", "WTIPS", {"Tips Co", 10, 10});
    dialog = Open(instrument_key("NASDAQ", "WTIPS"), "10.000");
    Form live(dialog.get());
    const struct
    {
        int which;
        const char* typed;
        const char* tip;
        int warn;
    } cases[] = {
        {Form::Up, "12", "较最新价涨20.00%", 0},      {Form::Up, "20.01", "较最新价涨超过100%", 0},
        {Form::Up, "10", "", 0},                      {Form::Up, "9.5", "目标价不能低于最新价", 1},
        {Form::Down, "7.5", "较最新价跌25.00%", 0},    {Form::Down, "0", "较最新价跌100.00%", 0},
        {Form::Down, "10.001", "目标价不能高于最新价", 1},
    };
    // With a last price of 10, a rise to 12 is 20.00% and a rise to 20.01 is 100.1%, which turns
    // into the capped wording. A target equal to the price gives neither tip nor warning; 9.5 for
    // a rise or 10.001 for a fall lies on the wrong side and sets the warning property.
    for (const auto& c : cases) {
        live.Type(c.which, QLatin1String(c.typed));
        EXPECT_EQ(live.tip[c.which]->text(), QString::fromUtf8(c.tip)) << c.typed;
        EXPECT_EQ(live.tip[c.which]->property("_is_warn").toInt(), c.warn) << c.typed;
    }
}

TEST_F(WarningDialogTest, OpensFilledBlocksInvalidTargetsAndSubmitsOnlyChanges)
{
    const instrument_key key("NASDAQ", "WFLOW");
    SetQuote(key.exchange, key.code, {"Flow Co", 10, 10.5});
    // Rise to 12, day rise 5, and "0" for the two unused targets; frequency 0 is the one-time
    // alert, which the once button shows below.
    Cache({Alert("NASDAQ", "WFLOW", "12", "0", "5", "0", 0)});

    // Filled 500 ms after opening; "0" is shown as empty.
    auto dialog = std::make_unique<CAddWarningDlg>();
    dialog->SetInstrument(key);
    dialog->show();
    Form form(dialog.get());
    QElapsedTimer opened;
    opened.start();
    QTest::qWait(250); // an early look, before the fill
    // On a loaded machine the wait may outlast the fill; only an early look proves anything.
    if (opened.elapsed() < 450) {
        EXPECT_EQ(form.Texts(), QStringList({"", "", "", ""}));
    }
    ASSERT_TRUE(WaitFor([&] { return form.price->text() == "10.500"; }));
    ASSERT_TRUE(WaitFor([&] { return form.Texts() == QStringList({"12", "", "5", ""}); }));
    EXPECT_TRUE(form.box[Form::Up]->isChecked());
    EXPECT_FALSE(form.box[Form::Down]->isChecked());
    EXPECT_TRUE(form.box[Form::DayUp]->isChecked());
    EXPECT_TRUE(form.once->isChecked());
    // The rise tip is counted from the last price 10.5: 1.5 / 10.5 = 14.29%. The day tip is
    // counted from the previous close: 10 × 1.05 = 10.500.
    EXPECT_EQ(form.Tips(), QStringList({"较最新价涨14.29%", "", "股价到10.500", ""}));

    // A fall target above the price blocks "确定" with a toast.
    form.Type(Form::Down, "11");
    // 11 lies above the last price 10.5, so the row is marked. The press on the button below must
    // then leave the dialog open and submit nothing.
    EXPECT_EQ(form.tip[Form::Down]->property("_is_warn").toInt(), 1);
    form.sure->click();
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(Toasts().size(), 1);
    EXPECT_EQ(ToastText(Toasts().front())->text(), QStringLiteral("跌，目标价不能高于最新价"));
    EXPECT_TRUE(m_submissions.isEmpty());
    CloseToasts();

    // A later price above the target lifts the block without a keystroke.
    PushLast(key.exchange, key.code, 11.5);
    ASSERT_TRUE(WaitFor([&] { return form.price->text() == "11.500"; }));
    // Both tips are recomputed from 11.5: the fall to 11 and the rise to 12 are each 0.5 away, and
    // 0.5 / 11.5 = 4.35%.
    EXPECT_EQ(form.tip[Form::Down]->text(), QStringLiteral("较最新价跌4.35%"));
    EXPECT_EQ(form.tip[Form::Down]->property("_is_warn").toInt(), 0);
    EXPECT_EQ(form.tip[Form::Up]->text(), QStringLiteral("较最新价涨4.35%"));
    form.daily->click();
    form.sure->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(Toasts().isEmpty());
    // The field that was cached as "0" and shown empty is submitted as empty, and the daily choice
    // gives the closing 1.
    EXPECT_EQ(m_submissions, QStringList({"NASDAQ|WFLOW|12|11|5||1"}));

    // Unchanged: "确定" and the close button close without a word.
    for (const char* button : {"sureBtn", "cancelBtn"}) {
        SCOPED_TRACE(button);
        m_submissions.clear();
        // Made without an answer, it serves to record modal dialogs; the test expects that none
        // appeared.
        WidgetTest::ModalAnswerer answerer;
        dialog = std::make_unique<CAddWarningDlg>();
        dialog->SetInstrument(key);
        dialog->show();
        Form again(dialog.get());
        // The fill has to be over before the press, since what is under test is a dialog that
        // shows the cached alert unchanged. It also shows that the submission above did not alter
        // the cache: the fields are again 12 and 5.
        ASSERT_TRUE(WaitFor([&] { return again.Texts() == QStringList({"12", "", "5", ""}); }));
        dialog->findChild<QPushButton*>(QLatin1String(button))->click();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(m_submissions.isEmpty());
        EXPECT_TRUE(answerer.seen.isEmpty());
    }

    // Closed with a change: the prompt's "确定" submits once, its "取消" drops the change.
    for (const char* answer : {"sureBtn", "cancelBtn"}) {
        SCOPED_TRACE(answer);
        m_submissions.clear();
        // Must exist before the cancel press: the prompt runs its own modal loop inside that
        // click, and nobody else would answer it.
        WidgetTest::ModalAnswerer answerer(WidgetTest::ModalAnswerer::Click(answer));
        dialog = std::make_unique<CAddWarningDlg>();
        dialog->SetInstrument(key);
        dialog->show();
        Form changed(dialog.get());
        ASSERT_TRUE(WaitFor([&] { return changed.Texts() == QStringList({"12", "", "5", ""}); }));
        changed.Type(Form::DayDown, "3");
        changed.cancel->click();
        EXPECT_FALSE(dialog->isVisible());
        ASSERT_EQ(answerer.seen.size(), 1);
        EXPECT_EQ(answerer.seen.front().className, QStringLiteral("CCancelWarningDlg"));
        EXPECT_TRUE(answerer.seen.front().labels.contains(QStringLiteral("设置有修改，是否保存？")));
        // Only the day fall was typed, so the submitted line is the cached alert with 3 added and
        // its frequency still 0. The prompt's cancel leaves the list empty.
        EXPECT_EQ(m_submissions, QString::fromLatin1(answer) == "sureBtn"
                                     ? QStringList({"NASDAQ|WFLOW|12||5|3|0"})
                                     : QStringList());
    }

    // Closed with an invalid target: no prompt, nothing submitted.
    {
        m_submissions.clear();
        WidgetTest::ModalAnswerer answerer;
        dialog = std::make_unique<CAddWarningDlg>();
        dialog->SetInstrument(key);
        dialog->show();
        Form invalid(dialog.get());
        ASSERT_TRUE(WaitFor([&] { return invalid.Texts() == QStringList({"12", "", "5", ""}); }));
        // The last price is 11.5 by now, so a rise target of 1 is invalid although it differs from
        // the cached 12.
        invalid.Type(Form::Up, "1");
        invalid.cancel->click();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(answerer.seen.isEmpty());
        EXPECT_TRUE(m_submissions.isEmpty());
    }
}

TEST_F(WarningDialogTest, AnUncachedInstrumentStartsEmptyOnceADayAndSubmitsTheQuoteName)
{
    const instrument_key key("NASDAQ", "WNEW");
    SetQuote(key.exchange, key.code, {"New Co", 20, 21});
    auto dialog = Open(key, "21.000");
    Form form(dialog.get());
    WaitForFill();
    EXPECT_EQ(form.Texts(), QStringList({"", "", "", ""}));
    EXPECT_TRUE(form.daily->isChecked());
    // Describe leaves out the name, so a second listener picks it up. It writes to this local
    // variable and is therefore disconnected right after the press.
    QString name;
    const QMetaObject::Connection watch = QObject::connect(
        CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_AddWarning,
        [&name](const PriceWarningInfo& info) { name = info.name; });
    form.Type(Form::Up, "25");
    form.sure->click();
    QObject::disconnect(watch);
    // Just the rise target is set; the other three targets go out empty rather than as "0".
    EXPECT_EQ(m_submissions, QStringList({"NASDAQ|WNEW|25||||1"}));
    EXPECT_EQ(name, QStringLiteral("New Co"));
}

TEST_F(WarningDialogTest, HongKongDialogsAskTheQuoteServerForTheFourDigitCode)
{
    const struct
    {
        const char* code;
        const char* quoteCode;
    } cases[] = {{"00700", "0700"}, {"80737", "80737"}, {"0005", "0005"}};
    // A leading zero is dropped from a five-digit code, 00700 becoming 0700, while 80737 and the
    // four-digit 0005 stay as they are. The quote is set under the expected form only, so a dialog
    // asking with another code would not reach the price 310.000.
    for (const auto& c : cases) {
        SetQuote("HKSE", QLatin1String(c.quoteCode), {"港股", 300, 310});
        auto dialog = Open(instrument_key("HKSE", c.code), "310.000");
        EXPECT_TRUE(SubscribedDyna("HKSE", QLatin1String(c.quoteCode))) << c.code;
    }
}

TEST_F(WarningDialogTest, TheCacheSwapsWholeAndAnnouncesEverySwap)
{
    // Connected before the first swap, so its count starts at zero and covers each swap in this
    // test.
    QSignalSpy refreshed(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_WarningRefresh);
    CWarningRecordCache* cache = CWarningRecordCache::GetInstance();
    const PriceWarningInfo tencent = Alert("HKSE", "00700", "400", "0", "0", "3", 1);
    // The same code under two exchanges: the records must stay apart, which the lookups below
    // check.
    QMap<instrument_key, PriceWarningInfo> records{{instrument_key("HKSE", "00700"), tencent},
                                                   {instrument_key("HKEX", "00700"), Alert("HKEX", "00700", "1", "", "", "", 0)}};
    cache->SwapRecords(records);
    EXPECT_TRUE(records.isEmpty()) << "the caller gets the old content";
    EXPECT_EQ(refreshed.count(), 1);

    // Callers name Hong Kong stocks in the list form: "0700" is looked up as "00700".
    EXPECT_TRUE(cache->Contains(instrument_key("HKSE", CHkCode::ToListCode("HKSE", "0700"))));
    EXPECT_TRUE(cache->Contains(instrument_key("HKSE", CHkCode::ToListCode("HKSE", "00700"))));
    // The cache compares keys as given and converts nothing, so a four-digit code misses. A key
    // that also carries the name differs from the stored one too.
    EXPECT_FALSE(cache->Contains(instrument_key("HKSE", "0700")));
    EXPECT_FALSE(cache->Contains(instrument_key("HKSE", "00700", "腾讯控股")));
    // Filled with recognisable values first, which shows that a lookup without a hit leaves the
    // caller's record untouched.
    PriceWarningInfo out = Alert("X", "Y", "1", "2", "3", "4", 0);
    cache->GetRecord(instrument_key("HKSE", "0700"), out);
    EXPECT_EQ(Describe(out), "X|Y|1|2|3|4|0");
    cache->GetRecord(instrument_key("HKSE", "00700"), out);
    EXPECT_EQ(Describe(out), "HKSE|00700|400|0|0|3|1");
    cache->GetRecord(instrument_key("HKEX", "00700"), out);
    EXPECT_EQ(Describe(out), "HKEX|00700|1||||0");

    // The same content again, and an empty list: one announcement each.
    QMap<instrument_key, PriceWarningInfo> same{{instrument_key("HKSE", "00700"), tencent}};
    cache->SwapRecords(same);
    EXPECT_EQ(refreshed.count(), 2);
    QMap<instrument_key, PriceWarningInfo> none;
    cache->SwapRecords(none);
    EXPECT_EQ(refreshed.count(), 3);
    EXPECT_FALSE(cache->Contains(instrument_key("HKSE", "00700")));
}

} // namespace
