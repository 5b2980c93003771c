/*
 * These tests feed hand-built JSON replies straight into the response classes through
 * TradeReplyAccess::Parse and then check the stored fields, without any network traffic. The
 * whole-portfolio replies are parsed with a null request, while the per-instrument ones need a
 * request from the registry, because the symbol and exchange a record is filed under come from the
 * request and not from the reply. Several tests parse more than once into the same response object
 * to show what a later reply replaces. The numeric test runs one set of replies twice, the second
 * time under a locale with a decimal comma.
 */
#include "CHttpDataComponent.h"
#include "CReqHistOrder.h"
#include "CReqPortfolIO.h"
#include "CReqPortfolIOSymbol.h"
#include "CReqPortfolioSymbolIB.h"
#include "CReqPortfolioSymbolST.h"
#include "CRspHistOrder.h"
#include "CRspPortfolIO.h"
#include "CRspPortfolIOSymbol.h"
#include "CRspPortfolioIB.h"
#include "CRspPortfolioST.h"
#include "CRspPortfolioSymbolIB.h"
#include "CRspPortfolioSymbolST.h"
#include "TradeReplyJson.h"
#include "TradeTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using TradeTest::ElementsWith;
using TradeTest::Reply;

// The requests of this registry only carry the instrument or the id of a call; none is sent.
std::shared_ptr<CHttpDataComponent> UnsentRegistry()
{
    return TradeTest::RegistryAt("http://127.0.0.1:9");
}

// Switches the C library's numeric locale to one whose decimal point is a comma, for one
// scope, and Qt's default locale to German. When no such locale is installed, one is
// compiled into a scratch folder with localedef, if the locale sources are there.
class CommaDecimalLocale
{
public:
    // Tries the installed locales first and compiles one only when none of them fits. A failure on
    // the way is not reported here: m_name just stays empty, and the caller has to check name()
    // before relying on the switch.
    CommaDecimalLocale()
    {
        // With a null name setlocale only queries. The text it returns may be overwritten by a
        // later setlocale call, so it is copied into a std::string before TrySet runs.
        m_saved = std::setlocale(LC_NUMERIC, nullptr);
        m_savedLocPath = qgetenv("LOCPATH");
        // qgetenv gives an empty array both for an unset variable and for one set to nothing, so
        // whether LOCPATH existed is remembered separately.
        m_hadLocPath = qEnvironmentVariableIsSet("LOCPATH");
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8"}) {
            if (TrySet(name))
                return;
        }
        if (!m_scratch.isValid())
            return;
        const QString compiled = m_scratch.filePath("de_DE.UTF-8");
        QProcess localedef;
        localedef.start("localedef", {"-c", "-i", "de_DE", "-f", "UTF-8", compiled});
        // Success is judged by the compiled folder being there, not by the exit code of localedef.
        // A program that cannot be started, or runs longer than 60 seconds, ends the attempt.
        if (!localedef.waitForFinished(60000) || !QFileInfo(compiled).isDir())
            return;
        // LOCPATH has to name the folder that contains the locale, so it gets the scratch folder
        // itself and not the de_DE.UTF-8 folder inside it.
        qputenv("LOCPATH", QFile::encodeName(m_scratch.path()));
        // Set before the last TrySet, so the destructor puts LOCPATH back even if the compiled
        // locale is then refused.
        m_setLocPath = true;
        TrySet("de_DE.UTF-8");
    }
    // Undoes the changes whether or not a locale was found. The scratch folder is a member and is
    // therefore deleted after this body, when the C library has already been switched back.
    ~CommaDecimalLocale()
    {
        std::setlocale(LC_NUMERIC, m_saved.c_str());
        // There are three cases: LOCPATH was changed and existed before, so its old value returns;
        // it was changed but did not exist, so it is removed; it was not changed, so it is left
        // alone.
        if (m_setLocPath && m_hadLocPath)
            qputenv("LOCPATH", m_savedLocPath);
        else if (m_setLocPath)
            qunsetenv("LOCPATH");
        QLocale::setDefault(m_savedQtLocale);
    }
    // A copy would restore the process-wide settings a second time, possibly in the middle of
    // another scope.
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    const std::string& name() const { return m_name; }

private:
    // Returns true with the C locale, the Qt default and m_name all switched, or false with the
    // numeric locale as it was saved.
    bool TrySet(const char* name)
    {
        if (!std::setlocale(LC_NUMERIC, name))
            return false;
        // A locale that can be set may still use another decimal point, so the result is measured.
        // A wrong one is rolled back before the next name is tried.
        if (std::strcmp(std::localeconv()->decimal_point, ",") != 0) {
            std::setlocale(LC_NUMERIC, m_saved.c_str());
            return false;
        }
        m_name = name;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        return true;
    }

    std::string m_saved;
    QByteArray m_savedLocPath;
    bool m_hadLocPath = false;
    bool m_setLocPath = false;
    // A default-constructed QLocale takes the default locale of that moment. Members are built
    // before the constructor body, so this holds the default from before TrySet replaces it.
    QLocale m_savedQtLocale;
    QTemporaryDir m_scratch;
    std::string m_name;
};

} // namespace

// Each table row becomes one product in a single reply, and results are matched to rows by index,
// so the parser must keep the order and drop no element.
TEST(Portfolio, NamesCurrenciesInUtf8AndKindsStPositions)
{
    struct CurrencyCase
    {
        // A QJsonValue rather than text, so that a row can also be a JSON number or Undefined.
        QJsonValue code;
        const char* name;
    };
    // The match is on the exact text "1" to "5". "01", " 1" and the JSON number 1 look similar but
    // give "-", like an unknown code does.
    const CurrencyCase currencies[] = {
        {"1", "\xe4\xba\xba\xe6\xb0\x91\xe5\xb8\x81"}, // 人民币
        {"2", "\xe7\xbe\x8e\xe5\x85\x83"},             // 美元
        {"3", "\xe6\xb8\xaf\xe5\xb8\x81"},             // 港币
        {"4", "\xe5\x8f\xb0\xe5\xb8\x81"},             // 台币
        {"5", "\xe6\xac\xa7\xe5\x85\x83"},             // 欧元
        {"6", "-"}, {"", "-"}, {"01", "-"}, {" 1", "-"}, {"HKD", "-"}, {1, "-"}, {QJsonValue::Undefined, "-"},
    };
    std::vector<QJsonValue> codes;
    for (const CurrencyCase& c : currencies)
        codes.push_back(c.code);
    CRspPortfolIO portfolio;
    TradeReplyAccess::Parse(portfolio, Reply({{"products", ElementsWith("ccy", codes)}}), nullptr);
    // Checked with ASSERT because the loop below indexes the table by product position; a longer
    // product list would read past its end.
    ASSERT_EQ(portfolio.products.size(), std::size(currencies));
    for (std::size_t i = 0; i < portfolio.products.size(); ++i)
        EXPECT_EQ(portfolio.products[i].ccy, currencies[i].name) << "case " << i;

    struct KindCase
    {
        QJsonValue assetType;
        int kind;
    };
    // Two exact spellings have a kind of their own: "CfdOnStock" gives 1 and "ContractFutures"
    // gives 2. A different case, a trailing space, a number or a missing value falls back to 0.
    const KindCase kinds[] = {{"CfdOnStock", 1}, {"ContractFutures", 2}, {"Stock", 0}, {"cfdonstock", 0},
                              {"CfdOnStock ", 0}, {"", 0}, {1, 0}, {QJsonValue::Undefined, 0}};
    std::vector<QJsonValue> assetTypes;
    for (const KindCase& c : kinds)
        assetTypes.push_back(c.assetType);
    CRspPortfolioST st;
    TradeReplyAccess::Parse(st, Reply({{"products", ElementsWith("asset_type", assetTypes)}}), nullptr);
    ASSERT_EQ(st.products.size(), std::size(kinds));
    for (std::size_t i = 0; i < st.products.size(); ++i)
        EXPECT_EQ(st.products[i].asset_kind, kinds[i].kind) << "case " << i;
}

// Parses twice into the same objects with a poorer second reply, to prove that a parse resets
// fields and lists instead of merging into what was there.
TEST(Portfolio, TotalsAndListsComeFromTheLastReplyAlone)
{
    CRspPortfolIO portfolio;
    TradeReplyAccess::Parse(portfolio, Reply({{"total_cash", "100.00"}, {"avail_pp", "50"}, {"rate", "7.8"},
                                              {"products", QJsonArray{QJsonObject{{"symbol", "00700"},
                                                  {"icon", QJsonObject{{"level", "A"}, {"loan_percent", "60"}}}}}}}),
                            nullptr);
    ASSERT_EQ(portfolio.products.size(), 1u);
    EXPECT_EQ(portfolio.products[0].icon.loan_percent, "60");
    EXPECT_EQ(portfolio.rate, "7.8");
    // Totals the back end leaves out, or sends as numbers, are not the earlier ones.
    TradeReplyAccess::Parse(portfolio, Reply({{"total_cash", "90.00"}, {"avail_pp", 40}}), nullptr);
    EXPECT_EQ(portfolio.total_cash, "90.00");
    // The text fields accept JSON strings only: avail_pp was "50", the second reply sends the
    // number 40, and the result is neither of them but an empty text.
    EXPECT_EQ(portfolio.avail_pp, "");
    EXPECT_EQ(portfolio.rate, "");
    EXPECT_TRUE(portfolio.products.empty());

    CRspPortfolioIB ib;
    // Of the three cash elements the bare string "HKD" is no object and is skipped, so two records
    // remain. The number 20 in the last one leaves that record in the list with an empty value.
    const std::string withCash = Reply({{"base_ccy", "USD"},
        {"cash", QJsonArray{QJsonObject{{"currency", "USD"}, {"name", "US"}, {"value", "10"}}, "HKD",
                            QJsonObject{{"currency", "HKD"}, {"value", 20}}}}});
    TradeReplyAccess::Parse(ib, withCash, nullptr);
    ASSERT_EQ(ib.cash.size(), 2u);
    EXPECT_EQ(ib.cash[0].value, "10");
    EXPECT_EQ(ib.cash[1].currency, "HKD");
    EXPECT_EQ(ib.cash[1].value, "");
    // An object where the array is expected counts as an empty list, and base_ccy, absent this
    // time, loses its earlier "USD".
    TradeReplyAccess::Parse(ib, Reply({{"cash", QJsonObject()}}), nullptr);
    EXPECT_TRUE(ib.cash.empty());
    EXPECT_EQ(ib.base_ccy, "");
}

// The three per-instrument replies: one record per symbol and exchange asked for.
template <class Req, class Rsp, auto Getter>
struct SymbolCall
{
    using Request = Req;
    using Response = Rsp;
    // The three response classes name their getters differently. Passing the getter as a template
    // argument gives the typed test one name for all three. The plain auto return type hands back
    // a copy of the record.
    static auto Get(Rsp& response, const std::string& symbol, const std::string& exchange)
    {
        return (response.*Getter)(symbol, exchange);
    }
};
template <class Call>
class SymbolRecords : public ::testing::Test
{
};
using SymbolCalls =
    ::testing::Types<SymbolCall<CReqPortfolIOSymbol, CRspPortfolIOSymbol, &CRspPortfolIOSymbol::GetStPortfolIOSymbol>,
                     SymbolCall<CReqPortfolioSymbolIB, CRspPortfolioSymbolIB,
                                &CRspPortfolioSymbolIB::GetStPortfolIOSymbolIB>,
                     SymbolCall<CReqPortfolioSymbolST, CRspPortfolioSymbolST,
                                &CRspPortfolioSymbolST::GetStPortfolIOSymbolST>>;
TYPED_TEST_SUITE(SymbolRecords, SymbolCalls);

// Runs once per entry of SymbolCalls, so the three response classes must file, replace and look up
// records by the same rules.
TYPED_TEST(SymbolRecords, AreFiledUnderTheInstrumentAskedForAndReplacedWhole)
{
    using Req = typename TypeParam::Request;
    using Rsp = typename TypeParam::Response;
    auto registry = UnsentRegistry();
    auto response = registry->template GetResponse<Rsp>().lock();
    ASSERT_TRUE(response);
    // Plays one complete call: the instrument is set on a fresh request before Parse, since Parse
    // reads the key from it, and the request is handed back to the registry afterwards. A nonzero
    // status stands for a refusal.
    const auto answer = [&](const std::string& symbol, const std::string& exchange, const QJsonObject& data,
                            int status = 0) {
        Req& request = registry->template GetRequest<Req>();
        request.symbol = symbol;
        request.exchange = exchange;
        TradeReplyAccess::Parse(*response, Reply(data, status), &request);
        registry->RemoveRequest(&request);
    };
    const auto sellable = [&](const std::string& symbol, const std::string& exchange) {
        return TypeParam::Get(*response, symbol, exchange).avail_sell_qty;
    };

    answer("00700", "HKEX", {{"avail_sell_qty", "100"}});
    answer("AAPL", "NASDAQ", {{"avail_sell_qty", "5"}});
    answer("00700", "HKEX", {{"avail_sell_qty", "200"}});
    EXPECT_EQ(sellable("00700", "HKEX"), "200");
    // This reply lacks avail_sell_qty. The stored "200" must vanish rather than survive beside the
    // new ccy.
    answer("00700", "HKEX", {{"ccy", "HKD"}});
    EXPECT_EQ(sellable("00700", "HKEX"), "") << "a record is replaced whole";
    answer("AAPL", "NASDAQ", {{"avail_sell_qty", "9"}}, 1); // refused: nothing filed
    answer("P", "QR", {{"avail_sell_qty", "7"}});
    answer("aapl", "nasdaq", QJsonObject{});
    // Shows two things at once: the refused reply did not overwrite "5" with "9", and the reply
    // for "aapl" and "nasdaq" went to a record of its own because the key is case-sensitive.
    EXPECT_EQ(sellable("AAPL", "NASDAQ"), "5");
    EXPECT_EQ(sellable("PQ", "R"), "7") << "the key is the two texts run together";
    EXPECT_EQ(sellable("aapl", "NASDAQ"), "");
    EXPECT_EQ(sellable("00700", "HK"), "");

    // A reply handed another call's request files nothing.
    CReqHistOrder& stranger = registry->GetRequest<CReqHistOrder>();
    TradeReplyAccess::Parse(*response, Reply({{"avail_sell_qty", "1"}}), &stranger);
    // The four keys are 00700HKEX, AAPLNASDAQ, PQR and aaplnasdaq. The count also shows that the
    // two lookups that found nothing above, aaplNASDAQ and 00700HK, left no records behind.
    EXPECT_EQ(response->symbol_records.size(), 4u);
    registry->RemoveRequest(&stranger);
}

TEST(SymbolRecordST, NamesTheLastInstrumentFiledAndReadsTheComexMargin)
{
    auto registry = UnsentRegistry();
    auto response = registry->GetResponse<CRspPortfolioSymbolST>().lock();
    ASSERT_TRUE(response);
    auto& request = registry->GetRequest<CReqPortfolioSymbolST>();
    request.symbol = "GC";
    request.exchange = "COMEX";
    // The outer "initial" is a decoy: the margin has to come from the nested comex_info object, so
    // "5500" is expected and not "x".
    TradeReplyAccess::Parse(*response, Reply({{"comex_info", QJsonObject{{"initial", "5500"}}}, {"initial", "x"}}),
                            &request);
    EXPECT_EQ(response->symbol, "GC");
    EXPECT_EQ(response->exchange, "COMEX");
    EXPECT_EQ(response->GetStPortfolIOSymbolST(response->symbol, response->exchange).initial, "5500");
    // The same request is reused with its exchange still COMEX, so the next reply is filed under
    // SI and COMEX.
    request.symbol = "SI";
    // comex_info is a string here and not an object, which must give an empty margin without
    // stopping the record from being filed.
    TradeReplyAccess::Parse(*response, Reply({{"comex_info", "5500"}}), &request);
    EXPECT_EQ(response->symbol, "SI");
    EXPECT_EQ(response->GetStPortfolIOSymbolST("SI", "COMEX").initial, "");
    registry->RemoveRequest(&request);
}

// The cash figure of a standard-account instrument is a number read from the start of its
// text, as C's atof reads it in the C locale. So are the page numbers of history replies.
TEST(TradeNumbers, ReadTheSameWhateverTheNumericLocale)
{
    struct Case
    {
        QJsonValue text;
        double expected;
    };
    // Leading blanks are skipped and reading stops at the first character that does not fit: "
    // 0.25abc" gives 0.25 and "1,5" gives 1. A JSON number is not text and gives 0, even 1234.5.
    const Case cases[] = {{"1234.5", 1234.5}, {"  0.25abc", 0.25}, {"-3", -3.0}, {"1e3", 1000.0}, {"1,5", 1.0},
                          {"abc", 0.0}, {"", 0.0}, {1234.5, 0.0}, {QJsonValue::Undefined, 0.0}};
    auto registry = UnsentRegistry();
    auto symbols = registry->GetResponse<CRspPortfolIOSymbol>().lock();
    auto history = registry->GetResponse<CRspHistOrder>().lock();
    ASSERT_TRUE(symbols && history);
    auto& symbolRequest = registry->GetRequest<CReqPortfolIOSymbol>();
    auto& historyRequest = registry->GetRequest<CReqHistOrder>();
    // A shared_ptr runs its deleter even when it holds null, so this serves as a scope guard. It
    // hands both requests back on every way out, including the skip below, and is destroyed before
    // the registry because it is declared after it.
    const std::shared_ptr<void> removeRequests(nullptr, [&](void*) {
        registry->RemoveRequest(&symbolRequest);
        registry->RemoveRequest(&historyRequest);
    });

    // Returns one figure per case followed by the page total and page number, eleven in all. The
    // expected list must be built in this same order.
    const auto readAll = [&] {
        std::vector<double> cash;
        for (const Case& c : cases) {
            QJsonObject data;
            // An Undefined case leaves the key out of the reply altogether.
            if (!c.text.isUndefined())
                data.insert("total_avail_cash", c.text);
            TradeReplyAccess::Parse(*symbols, Reply(data), &symbolRequest);
            cash.push_back(symbols->GetStPortfolIOSymbol("", "").total_avail_cash);
        }
        TradeReplyAccess::Parse(
            *history, Reply({{"page_info", QJsonObject{{"total", "1234"}, {"page", "2.5"}}}, {"list", QJsonArray()}}),
            &historyRequest);
        // Page details are looked up by the id of the request that was parsed with them, not by
        // instrument.
        cash.push_back(history->GetPageInfo(historyRequest.GetReqId()).total);
        cash.push_back(history->GetPageInfo(historyRequest.GetReqId()).page);
        return cash;
    };
    std::vector<double> expected;
    for (const Case& c : cases)
        expected.push_back(c.expected);
    expected.push_back(1234);
    // The page text is "2.5" but the page is a whole number, so the fraction is dropped.
    expected.push_back(2);

    EXPECT_EQ(readAll(), expected) << "in the process's own locale";
    {
        CommaDecimalLocale comma;
        if (comma.name().empty())
            GTEST_SKIP() << "no numeric locale with a decimal comma is installed, and localedef could not make one "
                            "(the Debian package 'locales' provides both)";
        // Under a decimal comma atof stops at the point and gives 1234. Without this proof that
        // the switch took effect, the comparison below could pass while testing nothing new.
        ASSERT_EQ(std::atof("1234.5"), 1234.0) << "the C library does not follow " << comma.name();
        EXPECT_EQ(readAll(), expected) << "under " << comma.name();
    }
}
