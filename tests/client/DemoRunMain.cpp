// Runs the client program's start-up against the demo back end on a real X display, as a
// user would: the login dialog with the demo account, then the main window until the
// status bar shows a moving price, the quote lists of the centre (the watch list with live
// prices, 美股 → 纳斯达克 with its 20,000 rows, the 港股 hot-stock page, a double click to the
// stock page and the navigation bar's way back), the price-alert dialog of a demo stock until its header
// moves, the price-alert list with live prices, the pushed alert's popup and the alert
// history it leads to, the trade window opened from the navigation bar with its history
// orders and deals and its fund pages (deposit, withdrawal, fund history), then closes the
// main window, which ends the process (exit code 0 when everything happened). Pictures of
// the windows go to <build>/screenshots/client/.
//
// --level-one logs in as the demo's basic-quote user instead and only visits the Hong Kong
// lists with their notice; --ib and --st log in as the demo's second user with its IB or ST
// account and only visit the trade window's pages of that account;
// --forgot-password (with or without --ib) follows the trade login's forgotten-password link
// through the account's reset wizard instead;
// --report prints when each state was reached and the peak memory, for the benchmark;
// --no-screenshots leaves the pictures out; --config-dir uses a demo back end already
// running (its configuration folder) instead of starting one; --reference replaces the
// client by a bare dialog and window of the same toolkit (the benchmark's yardstick).
#include "CAddWarningDlg.h"
#include "CBasicInfoWnd.h"
#include "CFinancingInfoWnd.h"
#include "CHandicapWindow.h"
#include "CInstrumentListCenter.h"
#include "CBaseHistoryView.h"
#include "CBaseTradeMode.h"
#include "CTradeTableView.h"
#include "SubscribeNewSharesWnd.h"
#include "SubscribRecordView.h"
#include "SubscribeHistoryWnd.h"
#include "SubscribRevokeView.h"
#include "IpoStatusWidget.h"
#include "RevokePopupWnd.h"
#include "CClientStartup.h"
#include "CLoginDlg.h"
#include "CAccountItem.h"
#include "CMainWindow.h"
#include "CMarketTime.h"
#include "CNaviTreeView.h"
#include "CSelectTradeWindow.h"
#include "CTradeMainWindow.h"
#include "CTradeSubWindow.h"
#include "Position.h"
#include "PositionWidget.h"
#include "TodayEntrustView.h"
#include "TradeOperationBase.h"
#include "TradeOrderPopupWnd.h"
#include "LocaleNumber.h"
#include "TradeProfitLossWgt.h"
#include "CBaseTradeObserver.h"
#include "CTradeObserverMgr.h"
#include "SStopProfitLoss.h"
#include "TradeTodayOrder.h"
#include "CTradeSTWebLogin.h"
#include "CMarketList.h"
#include "CMarketListModel.h"
#include "CQuoteCenter.h"
#include "CLevelNotice.h"
#include "CMainMarketTab.h"
#include "CSubMarketTab.h"
#include "CStepManager.h"
#include "FrozenTabView.h"
#include "CModifyPasswordWnd.h"
#include "CAccountBaseWnd.h"
#include "CAccountInfoWnd.h"
#include "CBaseDetailWnd.h"
#include "SetInitialTradePassword.h"
#include "IBResetTradePassword.h"
#include "ResetTradePassword.h"
#include "CStockDetailWindow.h"
#include "CInformationWidget.h"
#include "CSafeGradeTipDialog.h"
#include "CFastAccountInfo.h"
#include "CFastTradeTabBar.h"
#include "CFastTradeWnd.h"
#include "CStockDetailWebView.h"
#include "CHandicapWebView.h"
#include "FuComexList.h"
#include "FUComexListModel.h"
#include "CBaseTabBar.h"
#include "CTimeKLineWindow.h"
#include "CKlineRequest.h"
#include "CMinRequest.h"
#include "VornQtUIComponentMinuteTrendDataSource.h"
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CHisMinMainWnd.h"
#include "CHisMinTitleWnd.h"
#include "CHisMinWnd.h"
#include "CPrePostMinWidget.h"
#include "CTitleText.h"
#include "VornQtUIComponentKLineTrend.h"
#include "VornQtUIComponentKLineTrendDataSource.h"
#include "VornQtUIComponentMinuteTrendDataSource.h"
#include "CKLineWindow.h"
#include "CMinuteWindow.h"
#include "CMultiMinKLineWidget.h"
#include "CRightsMenu.h"
#include "CRightsPopupWnd.h"
#include "CRightsStrategy.h"
#include "CConstituentStockWnd.h"
#include "CContractInfoWnd.h"
#include "CFundamentalInfoWnd.h"
#include "CHandicapBoardList.h"
#include "CHandicapBoardListModel.h"
#include "CHandicapTabBar.h"
#include "CHandicapWindow.h"
#include "CLevelOneWnd.h"
#include "COrderTableView.h"
#include "COrderTickWindow.h"
#include "COrderWindow.h"
#include "CQuoteNoticeWnd.h"
#include "CTickDetailDataHandler.h"
#include "CTickDetailTableView.h"
#include "CTickDetailWindow.h"
#include "CTickTableView.h"
#include "CTickWindow.h"
#include "CTitleWindow.h"
#include "MaketBarGroupButton.h"
#include "MarketBarItemButton.h"
#include "MarketBarItemGroup.h"
#include "MarketSideBar.h"
#include "ClientDriving.h"
#include "DemoBackEndProcess.h"
#include "NavigateWnd.h"
#include "PriceWarningMsgBox.h"
#include "QtSingleApplication.h"
#include "QuoteColumnTable.h"
#include "Screenshot.h"
#include "StockPriceWarningRecord.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPropertyAnimation>
#include <QRegularExpression>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QUrlQuery>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/resource.h>

namespace {

using ClientTest::DemoBackEndProcess;

// The main window must go live within this; the page walk after it gets a budget of its own,
// since a loaded machine stretches every page's load several times over.
constexpr int kDeadlineMs = 90000;
constexpr int kWalkDeadlineMs = 420000;
// The page the walk is on, for the message when a deadline passes.
const char* walkStep = "login";
// Three markets of three indices each rotate through the status bar.
constexpr int kStatusBarIndices = 9;

QElapsedTimer sinceStart;
bool report = false;
bool screenshots = true;
bool ibAccount = false;
bool stAccount = false;
// The global account, whose trade login asks for the SMS code after the password.
bool globalAccount = false;
bool forgotPassword = false;
// The demo user of a --password-due run, whose trade login asks for a password change first.
QString passwordDueMobile;

// The demo's second user, whose login offers an IB and an ST account.
const char* const kIBMobile = "13800138001";
const char* const kGlobalMobile = "13800138002";
// Polls a page waits once it shows its data, before its picture.
constexpr int kSettlePolls = 10;
// Polls a chosen row may take to show its action buttons.
constexpr int kActionPolls = 200;
// Polls (a minute) a chart may take to show what a back-end reply brings, on a loaded machine.
constexpr int kReplyPolls = 1200;

long PeakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void Report(const char* state)
{
    if (report) {
        std::printf("%s %lld\n", state, static_cast<long long>(sinceStart.elapsed()));
        std::fflush(stdout);
    }
}

void Fail(const char* why)
{
    std::fprintf(stderr, "KestClientDemoRun: %s (step %s, %lld ms after the start)\n", why, walkStep,
                 static_cast<long long>(sinceStart.elapsed()));
    std::fflush(stderr);
    std::_Exit(1);
}

using ClientTest::Poll;

// Whether a clock text ("hh:mm:ss" first) is the market's time now, give or take
// `slackSecs`: the walk runs in the machine's own zone, which need not be the market's, so a
// zone mistaken is hours off.
// Since the walk's own back end started (invalid with a back end of the caller's).
QElapsedTimer backEndStarted;

bool IsNear(const QString& text, const QTime& now, int slackSecs)
{
    const QTime shown = QTime::fromString(text.left(8), QStringLiteral("hh:mm:ss"));
    if (!shown.isValid())
        return false;
    const int apart = std::abs(shown.secsTo(now));
    return std::min(apart, 86400 - apart) <= slackSecs;
}

// The client's own clock of a market (the machine's time in the market's zone).
bool IsMarketNow(const QString& text, CMarketTime::Zone zone)
{
    return IsNear(text, CMarketTime::Now(zone).time(), 5);
}

// A time the back end stamped: on the demo's market clock when the walk started it. That
// clock starts with the back end's process, on a loaded machine seconds after the walk
// started it, and the newest trade shown may be a few seconds old by then.
bool IsBackEndNow(const QString& text, CMarketTime::Zone zone)
{
    if (!backEndStarted.isValid())
        return IsMarketNow(text, zone);
    return IsNear(text, DemoBackEndProcess::ClockStart().addSecs(int(backEndStarted.elapsed() / 1000)), 30);
}

void Save(QWidget* widget, const char* name)
{
    if (!screenshots)
        return;
    // A text that just changed has its new width once the pending layout requests ran;
    // a picture taken before shows it clipped.
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    // The IB run's pictures stand beside the standard run's.
    const QString prefix = forgotPassword ? QLatin1String(ibAccount ? "ib-forgot-" : "forgot-")
                           : !passwordDueMobile.isEmpty() ? QStringLiteral("due-%1-").arg(passwordDueMobile)
                           : QLatin1String(ibAccount ? "ib-" : stAccount ? "st-" : globalAccount ? "global-" : "");
    const QString file = prefix + QLatin1String(name);
    if (KestTest::SaveScreenshot(widget, QStringLiteral("client"), file).isEmpty())
        Fail("a screenshot could not be written");
    // No picture shows a label's markup as its text.
    static const QRegularExpression markup(QStringLiteral("</?(p|span|font|br|b|hr)\\b"));
    for (const QLabel* label : widget->findChildren<QLabel*>())
        if (label->isVisible() && label->textFormat() == Qt::PlainText && markup.match(label->text()).hasMatch()) {
            std::fprintf(stderr, "KestClientDemoRun: %s shows markup: %s\n", qPrintable(file), qPrintable(label->text()));
            Fail("a label shows its markup as text");
        }
}

// The login's choice between the second user's accounts: the one of that kind, confirmed.
void ChooseAccount(CLoginDlg* dialog, int kind)
{
    Poll(dialog, [dialog, kind] {
        auto* choice = dialog->findChild<CSelectTradeWindow*>();
        if (!choice || !choice->isVisible())
            return false;
        Save(dialog, "login-account-choice");
        QTest::mouseClick(choice->Item(kind), Qt::LeftButton);
        QTest::keyClick(choice, Qt::Key_Return);
        return true;
    });
}

// The price-alert dialog of the demo's Tencent (the stock page's alert button opens it),
// until its header shows a live price; then `next`.
void VisitAlertDialog(QWidget* context, const std::function<void()>& next)
{
    walkStep = "VisitAlertDialog";
    auto* dialog = new CAddWarningDlg;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->SetInstrument(instrument_key(QStringLiteral("HKSE"), QStringLiteral("00700")));
    dialog->show();
    auto* price = dialog->findChild<QLabel*>(QStringLiteral("priceLbe"));
    auto* id = dialog->findChild<QLabel*>(QStringLiteral("idLbe"));
    auto first = std::make_shared<QString>();
    Poll(context, [dialog, price, id, first, next] {
        if (price->text() == QLatin1String("--") || id->text() != QLatin1String("00700.HK"))
            return false;
        if (first->isEmpty()) {
            *first = price->text();
            return false;
        }
        // Live: the price moves while the dialog is open.
        if (price->text() == *first)
            return false;
        Report("alert-dialog-live");
        Save(dialog, "alert-dialog");
        dialog->close();
        next();
        return true;
    });
}

QAbstractButton* TabButton(QWidget* bar, int id)
{
    auto* group = bar ? bar->findChild<QButtonGroup*>() : nullptr;
    QAbstractButton* button = group ? group->button(id) : nullptr;
    if (!button)
        Fail("a tab of the quote lists is missing");
    return button;
}

// Clicks the main market, then the sub-market, of the quote lists.
void GoToList(CQuoteCenter* centre, int main, int subMarket)
{
    TabButton(centre->MainTab(), main)->click();
    TabButton(centre->SubTab(main), subMarket)->click();
}

// Whether every list of the page has rows whose first one shows a price.
bool PagePriced(const CQuoteCenter* centre, int subMarket)
{
    const std::vector<CMarketList*> lists = centre->Pages().value(subMarket).lists;
    for (const CMarketList* list : lists) {
        const CMarketListModel* model = list->Model();
        if (!list->isVisible() || model->rowCount() == 0
            || model->item(0, model->ColumnOf(FIELD_LAST_PRICE))->text() == QLatin1String("--"))
            return false;
    }
    return !lists.empty();
}

CQuoteCenter* QuoteLists(CMainWindow* window)
{
    auto* centre = window->findChild<CQuoteCenter*>();
    if (!centre)
        Fail("the main window has no quote lists");
    return centre;
}

// The centre's quote lists: the watch list until a price moves, 美股 → 纳斯达克 with all its
// rows priced on screen, the 港股 hot-stock page, then a double click on a row opens the
// stock page and the navigation bar's quote button brings the lists back; then `next`.
void VisitQuoteLists(CMainWindow* window, const std::function<void()>& next)
{
    walkStep = "VisitQuoteLists";
    CQuoteCenter* centre = QuoteLists(window);
    enum class Stage { WatchList, Nasdaq, HotStocks, StockPage, Back };
    auto stage = std::make_shared<Stage>(Stage::WatchList);
    auto firstPrice = std::make_shared<QString>();
    Poll(window, [window, centre, stage, firstPrice, next] {
        CMarketList* watchList = centre->Pages().value(0).lists.front();
        switch (*stage) {
        case Stage::WatchList: {
            if (!centre->isVisible() || centre->CurrentSubMarket() != 0 || !PagePriced(centre, 0))
                return false;
            const CMarketListModel* model = watchList->Model();
            QString prices;
            for (int row = 0; row < model->rowCount(); ++row)
                prices += model->item(row, model->ColumnOf(FIELD_LAST_PRICE))->text() + QLatin1Char(' ');
            if (firstPrice->isEmpty())
                *firstPrice = prices;
            if (prices == *firstPrice)
                return false; // live: a price moves while the list is shown
            Report("quote-lists-live");
            Save(window, "quote-lists");
            GoToList(centre, 2, 11);
            *stage = Stage::Nasdaq;
            return false;
        }
        case Stage::Nasdaq: {
            const CMarketList* nasdaq = centre->Pages().value(11).lists.front();
            if (nasdaq->Model()->rowCount() != 20000 || !PagePriced(centre, 11))
                return false;
            Report("quote-lists-nasdaq");
            Save(window, "quote-lists-nasdaq");
            TabButton(centre->MainTab(), 3)->click(); // its bar starts on 热点股票
            *stage = Stage::HotStocks;
            return false;
        }
        case Stage::HotStocks:
            if (centre->CurrentSubMarket() != 13 || !PagePriced(centre, 13) || !window->IsWidgetHidden(HandicapRight))
                return false;
            Report("quote-lists-hot-stocks");
            Save(window, "quote-lists-hot-stocks");
            GoToList(centre, 0, 0);
            {
                FrozenTabView* table = watchList->Table();
                emit table->doubleClicked(watchList->Model()->index(0, 5));
            }
            *stage = Stage::StockPage;
            return false;
        case Stage::StockPage:
            if (window->GetCustomWidget(QuoteCenter) == centre || CStepManager::GetInstance()->GetCurStep().pageType != 1)
                return false;
            window->findChild<QPushButton*>(QStringLiteral("QuoteBtn"))->click();
            *stage = Stage::Back;
            return false;
        case Stage::Back:
            if (window->GetCustomWidget(QuoteCenter) != centre || !centre->isVisible() || !PagePriced(centre, 0))
                return false;
            Report("quote-lists-back");
            next();
            return true;
        }
        return true;
    });
}

// The basic-quote user's Hong Kong main board with the notice above it; then `next`.
void VisitLevelOneNotice(CMainWindow* window, const std::function<void()>& next)
{
    walkStep = "VisitLevelOneNotice";
    CQuoteCenter* centre = QuoteLists(window);
    GoToList(centre, 3, 15);
    Poll(window, [window, centre, next] {
        QWidget* notice = centre->Notice()->Bar();
        if (!notice->isVisible() || !PagePriced(centre, 15))
            return false;
        Report("quote-lists-notice");
        Save(window, "quote-lists-notice");
        next();
        return true;
    });
}

QStandardItemModel* TableModel(QWidget* window, const char* name)
{
    auto* view = window->findChild<QTableView*>(QLatin1String(name));
    return view ? qobject_cast<QStandardItemModel*>(view->model()) : nullptr;
}

PriceWarningMsgBox* VisiblePopup()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<PriceWarningMsgBox*>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

// The price-alert list from the navigation bar's alert button, until the demo's alerts show
// live prices; then the popup of the demo's push (it comes a few seconds after the login),
// whose "查看预警结果" shows the history tab; then `next`.
void VisitAlertWindow(CMainWindow* window, const std::function<void()>& next)
{
    walkStep = "VisitAlertWindow";
    auto* button = window->findChild<NavigateWnd*>()->findChild<QPushButton*>(QStringLiteral("WarningBtn"));
    if (!button)
        Fail("the navigation bar has no alert button");
    button->click();
    auto* alerts = window->findChild<StockPriceWarningRecord*>();
    if (!alerts)
        Fail("the main window has no price-alert window");
    enum class Stage { List, Popup, History };
    auto stage = std::make_shared<Stage>(Stage::List);
    Poll(window, [alerts, stage, next] {
        switch (*stage) {
        case Stage::List: {
            QStandardItemModel* list = TableModel(alerts, "table_untriggered");
            if (!alerts->isVisible() || !list || list->rowCount() < 20)
                return false;
            int priced = 0;
            for (int row = 0; row < list->rowCount(); ++row)
                priced += list->index(row, 4).data().toString() != QLatin1String("--");
            if (priced < list->rowCount())
                return false;
            Report("alert-list-live");
            Save(alerts, "alert-list");
            *stage = Stage::Popup;
            return false;
        }
        case Stage::Popup: {
            PriceWarningMsgBox* box = VisiblePopup();
            if (!box)
                return false;
            Report("alert-popup-shown");
            Save(box, "alert-popup");
            if (screenshots)
                KestTest::SaveScreenshot(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                                         QStringLiteral("client"), QStringLiteral("alert-popup-screen"));
            box->findChild<QPushButton*>(QStringLiteral("sureBtn"))->click();
            *stage = Stage::History;
            return false;
        }
        case Stage::History: {
            QStandardItemModel* history = TableModel(alerts, "table_triggered");
            auto* tab = alerts->findChild<QPushButton*>(QStringLiteral("button_triggered"));
            if (!alerts->isVisible() || !tab->isChecked() || !history || history->rowCount() == 0)
                return false;
            Report("alert-history-shown");
            Save(alerts, "alert-history");
            alerts->close();
            next();
            return true;
        }
        }
        return true;
    });
}

// One entry of the trade menu to visit: the group's and the entry's captions, the picture
// and when the page shows its data.
struct TradePageVisit
{
    const char* group;
    const char* entry;
    const char* picture;
    std::function<bool(QWidget* page)> ready;
};

bool RateShown(QWidget* page)
{
    auto* rate = page->findChild<QLabel*>(QStringLiteral("label_rate"));
    return rate && rate->text().startsWith(QLatin1String("[1"));
}

bool RecordsShown(QWidget* page)
{
    auto* table = page->findChild<QTableView*>(QStringLiteral("data_table"));
    return table && table->model() && table->model()->rowCount() > 0;
}

bool NewSharesShown(QWidget* page)
{
    auto* offers = qobject_cast<SubscribeNewSharesWnd*>(page);
    if (!offers)
        offers = page->findChild<SubscribeNewSharesWnd*>();
    return offers && offers->Table()->model()->rowCount() > 0;
}

bool IpoRecordsShown(QWidget* page)
{
    auto* history = qobject_cast<SubscribeHistoryWnd*>(page);
    if (!history)
        history = page->findChild<SubscribeHistoryWnd*>();
    return history && history->RecordView()->Model()->rowCount() > 0;
}

bool PasswordPageShown(QWidget* page)
{
    return qobject_cast<CModifyPasswordWnd*>(page) || page->findChild<CModifyPasswordWnd*>();
}

bool HistoryShown(QWidget* page)
{
    auto* history = qobject_cast<CBaseHistoryView*>(page);
    if (!history)
        history = page->findChild<CBaseHistoryView*>();
    return history && history->Model()->rowCount() > 0;
}

// The account-information page shows the account once its risk panel names the grade and
// its figures panel the account type and currency.
bool AccountInfoShown(QWidget* page)
{
    auto* info = qobject_cast<CAccountInfoWnd*>(page);
    auto* risk = info ? dynamic_cast<QWidget*>(info->RiskPanel()) : nullptr;
    auto* figures = info ? dynamic_cast<QWidget*>(info->FiguresPanel()) : nullptr;
    auto* grade = risk ? risk->findChild<QPushButton*>(QStringLiteral("safeBtn")) : nullptr;
    auto* account = figures ? figures->findChild<QLabel*>(QStringLiteral("accountName")) : nullptr;
    return grade && !grade->text().trimmed().isEmpty() && account
           && account->text().startsWith(QStringLiteral("保证金账户("));
}

// A web page of the demo has loaded when the view carries its title.
std::function<bool(QWidget*)> WebPageShown(const char* title)
{
    return [title](QWidget* page) {
        auto* view = page->findChild<QWebEngineView*>();
        return view && view->title() == QString::fromUtf8(title);
    };
}

// The trade page's account column: the summary strip with the login's texts over the
// detail panel of the account kind.
bool AccountColumnShown(QWidget* page)
{
    auto* strip = page->findChild<CAccountBaseWnd*>();
    auto* detail = page->findChild<CBaseDetailWnd*>();
    if (!strip || !detail || !strip->isVisible() || !detail->isVisible())
        return false;
    for (QLabel* value : strip->findChildren<QLabel*>(QStringLiteral("value")))
        if (value->text().isEmpty())
            return false;
    // The detail panel shows the account reply's amounts.
    for (QLabel* value : detail->findChildren<QLabel*>())
        if (value->isVisible() && value->text().contains(QRegularExpression(QStringLiteral("^-?[0-9,]+\\.[0-9]{2}"))))
            return true;
    return false;
}

std::vector<TradePageVisit> TradePageVisits()
{
    std::vector<TradePageVisit> visits = {{"", "交易", "trade-account-column", AccountColumnShown},
                                          {"", "历史委托", "trade-history-orders", HistoryShown},
                                          {"", "历史成交", "trade-history-deals", HistoryShown}};
    if (!ibAccount && !stAccount) {
        visits.push_back({"认购新股", "认购新股", "trade-new-shares", NewSharesShown});
        visits.push_back({"认购新股", "认购记录", "trade-ipo-records", IpoRecordsShown});
    }
    if (ibAccount) {
        visits.push_back({"货币兑换", "货币兑换", "trade-currency-exchange", RateShown});
        visits.push_back({"货币兑换", "换汇记录", "trade-exchange-history", RecordsShown});
    }
    if (ibAccount || stAccount)
        visits.push_back({"账户", "账户信息", "trade-account-info", AccountInfoShown});
    visits.push_back({"出入金", "存入资金", "trade-deposit", WebPageShown("存入资金")});
    visits.push_back({"出入金", "提取资金", "trade-withdrawal", WebPageShown("提取资金")});
    visits.push_back({"出入金", "资金明细", "trade-fund-history", RecordsShown});
    visits.push_back({"", "修改密码", "trade-modify-password", PasswordPageShown});
    return visits;
}

QModelIndex MenuEntry(CNaviTreeView* tree, const QString& group, const QString& entry)
{
    const QAbstractItemModel* model = tree->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex parent = model->index(row, 0);
        // An empty group caption takes the entry from any group.
        if (!group.isEmpty() && parent.data().toString() != group)
            continue;
        for (int child = 0; child < model->rowCount(parent); ++child)
            if (model->index(child, 0, parent).data().toString() == entry)
                return model->index(child, 0, parent);
    }
    return {};
}

// Clicks each entry of TradePageVisits in the trade window's menu as a user does and takes
// a picture of the window once the page shows its data; then `next`.
void VisitTradePages(QWidget* trade, const std::function<void()>& next)
{
    walkStep = "VisitTradePages";
    auto* tree = trade->findChild<CNaviTreeView*>(QStringLiteral("treeView"));
    if (!tree)
        Fail("the trade window has no menu");
    auto visits = std::make_shared<std::vector<TradePageVisit>>(TradePageVisits());
    auto at = std::make_shared<size_t>(0);
    auto clicked = std::make_shared<bool>(false);
    auto settled = std::make_shared<int>(0);
    Poll(trade, [trade, tree, visits, at, clicked, settled, next] {
        if (*at == visits->size()) {
            next();
            return true;
        }
        const TradePageVisit& visit = visits->at(*at);
        const QModelIndex entry =
            MenuEntry(tree, QString::fromUtf8(visit.group), QString::fromUtf8(visit.entry));
        if (!entry.isValid())
            Fail("an entry of the trade menu is missing");
        if (!*clicked) {
            tree->expand(entry.parent());
            tree->scrollTo(entry);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(entry).center());
            *clicked = true;
            return false;
        }
        auto* window = qobject_cast<CTradeMainWindow*>(trade);
        QWidget* page = window ? window->GetCustomWidget(TradeMainLayout_Center) : nullptr;
        if (!page || !page->isVisible() || !visit.ready(page)) {
            *settled = 0;
            return false;
        }
        // A web page paints a moment after it has loaded.
        if (++*settled < kSettlePolls)
            return false;
        *settled = 0;
        Report(visit.picture);
        Save(trade, visit.picture);
        ++*at;
        *clicked = false;
        return false;
    });
}

// The subscription history in use: the allotment progress of an allotted application,
// then the revocation of the one that allows it, which moves it to the revoked tab; then
// `next`.
void VisitIpoRecords(QWidget* trade, const std::function<void()>& next)
{
    walkStep = "VisitIpoRecords";
    auto* window = qobject_cast<CTradeMainWindow*>(trade);
    auto* page = window ? qobject_cast<SubscribeHistoryWnd*>(window->GetSubWidget(SubMenu_SubscribeHistory)) : nullptr;
    auto* tree = trade->findChild<CNaviTreeView*>(QStringLiteral("treeView"));
    const QModelIndex entry = tree ? MenuEntry(tree, QStringLiteral("认购新股"), QStringLiteral("认购记录")) : QModelIndex();
    if (!page || !entry.isValid())
        Fail("the trade window has no subscription history");
    tree->expand(entry.parent());
    tree->scrollTo(entry);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(entry).center());
    enum class Stage { Records, Progress, Revoke, Revoked, Done };
    auto stage = std::make_shared<Stage>(Stage::Records);
    const auto rowOf = [page](const char* code) {
        const QVector<QStringList>& rows = page->RecordView()->Rows();
        for (int row = 0; row < rows.size(); ++row)
            if (rows[row].value(0) == QLatin1String(code))
                return row;
        return -1;
    };
    const auto click = [page](int row, int column) {
        CTradeTableView* table = page->RecordView()->Table();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualRect(table->model()->index(row, column)).center());
    };
    Poll(trade, [trade, page, stage, rowOf, click, next] {
        switch (*stage) {
        case Stage::Records:
            if (!page->isVisible() || rowOf("09868.HK") < 0 || rowOf("02150.HK") < 0)
                return false;
            click(rowOf("09868.HK"), 9);
            *stage = Stage::Progress;
            return false;
        case Stage::Progress: {
            IpoStatusWidget* progress = page->RecordView()->StatusPopup();
            if (!progress->isVisible())
                return false;
            Report("ipo-progress-shown");
            Save(progress, "trade-ipo-progress");
            progress->close();
            // The question runs modally: click from outside this check.
            const int row = rowOf("02150.HK");
            QTimer::singleShot(0, page, [click, row] { click(row, 10); });
            *stage = Stage::Revoke;
            return false;
        }
        case Stage::Revoke: {
            RevokePopupWnd* question = page->RecordView()->RevokePopup();
            if (!question->isVisible())
                return false;
            Save(question, "trade-ipo-revoke");
            question->findChild<QPushButton*>(QStringLiteral("sureBtn"))->click();
            *stage = Stage::Revoked;
            return false;
        }
        case Stage::Revoked:
            // The success refreshes the records; the revoked tab then asks on the title
            // bar's refresh.
            if (rowOf("02150.HK") >= 0)
                return false;
            Report("ipo-revoked");
            Save(trade, "trade-ipo-after-revoke");
            page->RevokeTab()->click();
            if (auto* refresh = trade->findChild<QPushButton*>(QStringLiteral("refreshBtn")))
                refresh->click();
            *stage = Stage::Done;
            return false;
        case Stage::Done: {
            const QVector<QStringList>& revoked = page->RevokeView()->Rows();
            if (revoked.isEmpty() || revoked[0].value(0) != QLatin1String("02150.HK"))
                return false;
            Save(trade, "trade-ipo-revoked-tab");
            next();
            return true;
        }
        }
        return true;
    });
}

// The stock page of the demo's Tencent, opened as a user does: a double click on its row of
// the watch list where the centre area shows one, else a pick in the title bar's search.
// Waits until the side bar's watch-list row shows a price that moved and the groups show
// their clocks; then `next`.
void VisitStockPage(CMainWindow* window, const std::function<void()>& next)
{
    walkStep = "VisitStockPage";
    const instrument_key tencent(QStringLiteral("HKSE"), QStringLiteral("0700"));
    bool doubleClicked = false;
    for (CMarketList* list : window->findChildren<CMarketList*>()) {
        for (int row = 0; list->isVisible() && !doubleClicked && row < list->Model()->rowCount(); ++row) {
            instrument_key key;
            if (list->Model()->GetKeyByRow(row, key) && key == tencent) {
                emit list->Table()->doubleClicked(list->Model()->index(row, 1));
                doubleClicked = true;
            }
        }
    }
    if (!doubleClicked)
        window->findChild<CTitleWindow*>()->showQuote(QStringLiteral("HKSE"), QStringLiteral("00700"),
                                                      QStringLiteral("腾讯控股"), QStringLiteral("HKEX"));
    auto* page = window->findChild<CStockDetailWindow*>();
    if (!page)
        Fail("the main window has no stock page");
    auto first = std::make_shared<QString>();
    Poll(window, [window, page, tencent, first, next] {
        MarketSideBar* bar = page->SideBar();
        if (!page->isVisible() || !bar->isVisible() || bar->rowsOf(tencent).isEmpty())
            return false;
        MarketBarItemButton* row = bar->rowsOf(tencent).first();
        const QString price = row->findChild<QLabel*>(QStringLiteral("label_price"))->text();
        const QString clock = bar->group(Market::OPTIONAL_US)->header()->infoText();
        if (!row->isChecked() || price == QLatin1String("--") || clock == QLatin1String("--"))
            return false;
        if (first->isEmpty()) {
            *first = price;
            return false;
        }
        // Live: the price moves, and the row flashes with it.
        auto* area = row->findChild<MarketBarPriceArea*>(QStringLiteral("stateWidget"));
        if (price == *first || !area->flashColor().isValid())
            return false;
        const QString hongKong = bar->group(Market::OPTIONAL_HK)->header()->infoText();
        if (!IsMarketNow(hongKong, CMarketTime::Zone::China) || !IsMarketNow(clock, CMarketTime::Zone::NewYork))
            Fail(qPrintable(QStringLiteral("the side bar's clocks are not their markets' (港股 \"%1\", 美股 \"%2\")")
                                .arg(hongKong, clock)));
        Report("stock-page-live");
        Save(window, "stock-page");
        next();
        return true;
    });
}

// The average cost of the demo's Tencent position for the account logged in: the stock page's
// charts draw their cost line there. 0: the account asks nothing before its trade login.
double DemoTencentCost()
{
    return stAccount ? 0.0 : ibAccount ? 366.2 : 366.8;
}

// Whether a row of the chart's picture is mostly the cost line's pink.
bool PinkRowPainted(QWidget* chart)
{
    const QImage image = chart->grab().toImage();
    auto pink = [](QRgb pixel) {
        return std::abs(qRed(pixel) - 232) < 40 && std::abs(qGreen(pixel) - 113) < 40 && std::abs(qBlue(pixel) - 219) < 40;
    };
    for (int y = 0; y < image.height(); ++y) {
        int count = 0;
        for (int x = 0; x < image.width(); ++x)
            count += pink(image.pixel(x, y));
        if (count > image.width() / 2)
            return true;
    }
    return false;
}

// Whether the chart of the area's step draws the cost line at the demo position's cost.
bool CostLineShown(CTimeKLineWindow* area, bool minute)
{
    if (minute) {
        const auto* source = area->MinuteFeeder()->GetDataSource();
        return source->hasPositionCost && qFuzzyCompare(source->positionCost, DemoTencentCost())
               && PinkRowPainted(area->MinuteWindow()->GetMinuteChart());
    }
    const auto* source = area->KLineFeeder()->GetDataSource(CRightsStrategy::GetRightsMode());
    return source && source->hasPositionCost && qFuzzyCompare(source->positionCost, DemoTencentCost())
           && PinkRowPainted(area->KLineWindow()->GetKLineChart());
}

// The chart area of the stock page as its period tabs switch it: the minute chart, the daily
// K-line with its indicator tabs and the four-chart view, a picture of each once the feeders
// had time to fill them (the minute chart and the K-line with the cost line of the demo's
// Tencent position, where the account has one); then back to the minute chart and `next`.
void VisitChartArea(CMainWindow* window, const std::function<void()>& next)
{
    walkStep = "VisitChartArea";
    auto* page = window->findChild<CStockDetailWindow*>();
    CTimeKLineWindow* area = page ? page->ChartArea() : nullptr;
    if (!area || !area->isVisible())
        Fail("the stock page shows no chart area");
    struct Shot
    {
        PageConf step;
        const char* name;
        std::function<QWidget*()> chart;
    };
    auto shots = std::make_shared<std::vector<Shot>>(std::vector<Shot>{
        {PageConf{1, 0, 2, 1, 3, 5}, "stock-chart-minute", [area] { return static_cast<QWidget*>(area->MinuteWindow()); }},
        {PageConf{1, 6, 2, 1, 3, 5}, "stock-chart-day-kline", [area] { return static_cast<QWidget*>(area->KLineWindow()); }},
        {PageConf{3, 0, 1, 0, 0, 5}, "stock-chart-four", [area] { return static_cast<QWidget*>(area->MultiChart()); }},
    });
    auto index = std::make_shared<std::size_t>(0);
    auto polls = std::make_shared<int>(-1);
    Poll(window, [window, area, shots, index, polls, next] {
        if (*index == shots->size()) {
            CStepManager::GetInstance()->GoStep(PageConf{1, 0, 2, 1, 3, 5});
            next();
            return true;
        }
        const Shot& shot = (*shots)[*index];
        if (*polls < 0) {
            CStepManager::GetInstance()->GoStep(shot.step);
            *polls = 0;
            return false;
        }
        if (area->GetCustomWidget(TimeKLineLayout_Chart) != shot.chart() || !shot.chart()->isVisible())
            Fail("the chart area does not show the chart of its step");
        // Time for the live and the history answers to arrive.
        if (++*polls < 4 * kSettlePolls)
            return false;
        if (*index < 2 && DemoTencentCost() > 0) {
            if (!CostLineShown(area, *index == 0))
                return false;
            Report(*index == 0 ? "stock-chart-minute-cost-line" : "stock-chart-day-kline-cost-line");
        }
        Report(shot.name);
        Save(window, shot.name);
        Save(area, (QByteArray(shot.name) + "-area").constData());
        ++*index;
        *polls = -1;
        return false;
    });
}

// More of the chart area, as a user finds it: the minute chart's "+" brings in earlier days
// (and "-" takes them away again); the daily K-line carries the demo's dividend marks; its
// ex-rights button opens the menu, and 前复权 rebuilds the chart before 不复权 restores it.
// A picture of each; then `next`.
void VisitChartDetails(CMainWindow* window, const std::function<void()>& next)
{
    walkStep = "VisitChartDetails";
    CTimeKLineWindow* area = window->findChild<CStockDetailWindow*>()->ChartArea();
    enum class Stage { EarlierDays, Dividends, Menu, Forward, Back };
    auto stage = std::make_shared<Stage>(Stage::EarlierDays);
    auto polls = std::make_shared<int>(-1);
    Poll(window, [window, area, stage, polls, next] {
        CKLineWindow* kline = area->KLineWindow();
        auto* rights = kline->findChild<QPushButton*>(QStringLiteral("rightsBtn"));
        // Picks a mode as a click in the button's menu does.
        const auto choose = [kline](const QString& text) {
            CRightsMenu* menu = kline->CreateRightsMenu();
            for (QAction* action : menu->actions())
                if (action->text() == text)
                    action->trigger();
            menu->close();
        };
        switch (*stage) {
        case Stage::EarlierDays: {
            if (*polls < 0) {
                CStepManager::GetInstance()->GoStep(PageConf{1, 0, 2, 1, 3, 5});
                area->MinuteWindow()->findChild<QPushButton*>(QStringLiteral("add"))->click();
                *polls = 0;
                return false;
            }
            const auto& earlier = area->MinuteFeeder()->GetDataSource()->minuteData.historyItems;
            if (earlier.empty() || ++*polls < kSettlePolls)
                return false;
            Report("stock-chart-minute-earlier-days");
            Save(window, "stock-chart-minute-earlier-days");
            area->MinuteWindow()->findChild<QPushButton*>(QStringLiteral("sub"))->click();
            CStepManager::GetInstance()->GoStep(PageConf{1, 6, 2, 1, 3, 5});
            *stage = Stage::Dividends;
            *polls = 0;
            return false;
        }
        case Stage::Dividends: {
            const auto* source = area->KLineFeeder()->GetDataSource(CRightsStrategy::GetRightsMode());
            const bool marked = source && std::any_of(source->kLineData.items.begin(), source->kLineData.items.end(),
                                                      [](const auto& bar) { return bar.hasDividend; });
            if (!marked || ++*polls < kSettlePolls)
                return false;
            Report("stock-chart-day-kline-dividends");
            CRightsMenu* menu = kline->CreateRightsMenu();
            menu->show();
            *stage = Stage::Menu;
            *polls = 0;
            return false;
        }
        case Stage::Menu: {
            auto* menu = qobject_cast<CRightsMenu*>(QApplication::activePopupWidget());
            if (++*polls < kSettlePolls / 2)
                return false;
            if (!menu || menu->actions().size() != 3)
                Fail("the ex-rights button's menu shows no three modes");
            if (screenshots)
                KestTest::SaveScreenshot(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                                         QStringLiteral("client"), QStringLiteral("stock-chart-rights-menu"));
            menu->close();
            choose(QStringLiteral("前复权"));
            *stage = Stage::Forward;
            *polls = 0;
            return false;
        }
        case Stage::Forward: {
            const auto* source = area->KLineFeeder()->GetDataSource(RIGHTS_MODE_FORWARD);
            if (rights->text() != QStringLiteral("前复权") || !source || !source->IsValid() || ++*polls < kSettlePolls)
                return false;
            Report("stock-chart-day-kline-forward");
            Save(window, "stock-chart-day-kline-forward");
            choose(QStringLiteral("不复权"));
            *stage = Stage::Back;
            return false;
        }
        case Stage::Back:
            if (rights->text() != QStringLiteral("不复权"))
                return false;
            CStepManager::GetInstance()->GoStep(PageConf{1, 0, 2, 1, 3, 5});
            next();
            return true;
        }
        return false;
    });
}

// The information tabs under the stock page's chart and the handicap panel's 分析 tab, as a
// user reaches them: Tencent's 新闻 and 公告 show the demo's pages of its quote code 0700; the
// search for the demo's HSI future turns the tabs to 相关合约 with its priced contracts; back
// on Tencent, 分析 shows the analysis page asked with the web form 00700. A picture of each;
// then `next`.
// Back on the quote lists, the same trade button first opens the stock page, on its
// fast-trade tab; a picture; then `next`.
void VisitFastTradeFromList(CMainWindow* window, const std::function<void()>& next)
{
    walkStep = "VisitFastTradeFromList";
    // The stock page's steps lie between: back until the lists, as a user would.
    auto* back = window->findChild<QPushButton*>(QStringLiteral("backBtn"));
    for (int step = 0; step < 20 && CStepManager::GetInstance()->GetCurStep().pageType != 0; ++step)
        back->click();
    if (CStepManager::GetInstance()->GetCurStep().pageType != 0)
        Fail("the title bar's back button did not return to the quote lists");
    auto* button = window->findChild<QPushButton*>(QStringLiteral("fastTradeBtn"));
    if (!button || !button->isVisible())
        Fail("the handicap header over the quote lists shows no trade button");
    QTest::mouseClick(button, Qt::LeftButton);
    auto settled = std::make_shared<int>(0);
    Poll(window, [window, settled, next] {
        auto* page = window->findChild<CStockDetailWindow*>();
        CInformationWidget* info = page ? page->Information() : nullptr;
        const bool shown = CStepManager::GetInstance()->GetCurStep().pageType == 1 && info && info->isVisible()
                           && info->TabBar()->CurrentTab() == CInformationWidget::TabFastTrade
                           && info->FastTradePanel() && info->FastTradePanel()->isVisible();
        if (!shown || ++*settled < kSettlePolls)
            return false;
        Report("stock-information-fast-trade-from-list");
        Save(window, "stock-information-fast-trade-from-list");
        info->TabBar()->TabButton(CInformationWidget::TabNews)->click();
        // The lists chose their own row; the walk goes on with Tencent.
        window->findChild<CTitleWindow*>()->showQuote(QStringLiteral("HKSE"), QStringLiteral("00700"),
                                                      QStringLiteral("腾讯控股"), QStringLiteral("HKEX"));
        next();
        return true;
    });
}

// The stock page's fast-trade tab of the trade-logged-in user: the window with the order
// panel of the account kind and its account figures, a picture; the stock header's trade
// button then blinks it without leaving the page; then `next`.
void VisitFastTrade(CMainWindow* window, const std::function<void()>& next)
{
    walkStep = "VisitFastTrade";
    auto* page = window->findChild<CStockDetailWindow*>();
    CInformationWidget* info = page ? page->Information() : nullptr;
    QAbstractButton* tab = info ? info->TabBar()->TabButton(CInformationWidget::TabFastTrade) : nullptr;
    if (!tab || tab->isHidden())
        Fail("the stock page of a trade-logged-in user shows no fast-trade tab");
    if (page->findChild<QWidget*>(QStringLiteral("FastTradePlaceholder")))
        Fail("the fast-trade tab still holds its placeholder");
    tab->click();
    auto settled = std::make_shared<int>(0);
    Poll(window, [window, page, info, settled, next] {
        CFastTradeWnd* fast = info->FastTradePanel();
        const bool shown = fast && info->GetCustomWidget(InformationLayout_Content) == fast && fast->isVisible()
                           && fast->OrderPanel() && fast->OrderPanel()->isVisible() && fast->AccountInfo()->isVisible()
                           && page->height() > 0 && info->height() >= fast->height();
        bool figures = false;
        if (shown) {
            for (QLabel* label : fast->AccountInfo()->findChildren<QLabel*>())
                figures = figures || (label->isVisible() && label->text().contains(QLatin1Char('.')));
        }
        if (!shown || !figures) {
            *settled = 0;
            return false;
        }
        if (++*settled < kSettlePolls)
            return false;
        Report("stock-information-fast-trade");
        Save(window, "stock-information-fast-trade");
        Save(fast, "stock-information-fast-trade-window");
        // The header's trade button of a trade-logged-in user: a blink, no page step.
        const PageConf before = CStepManager::GetInstance()->GetCurStep();
        auto* button = window->findChild<QPushButton*>(QStringLiteral("fastTradeBtn"));
        if (!button || !button->isVisible())
            Fail("the stock header shows no trade button");
        QTest::mouseClick(button, Qt::LeftButton);
        if (fast->BlinkAnimation()->state() != QAbstractAnimation::Running)
            Fail("the stock header's trade button did not blink the fast-trade window");
        if (CStepManager::GetInstance()->GetCurStep().pageType != before.pageType)
            Fail("the stock header's trade button left the stock page");
        info->TabBar()->TabButton(CInformationWidget::TabNews)->click();
        VisitFastTradeFromList(window, next);
        return true;
    });
}

void VisitInformation(CMainWindow* window, const std::function<void()>& next)
{
    walkStep = "VisitInformation";
    auto* page = window->findChild<CStockDetailWindow*>();
    auto* panel = window->findChild<CHandicapWindow*>();
    CInformationWidget* info = page ? page->Information() : nullptr;
    if (!info || !panel || !info->isVisible() || !info->WebView())
        Fail("the stock page shows no information tabs with their pages");
    if (page->findChild<QWidget*>(QStringLiteral("StockInformationArea")))
        Fail("the information area still holds its placeholder");
    enum class Stage { News, Notices, Contracts, Analysis, Done };
    auto stage = std::make_shared<Stage>(Stage::News);
    auto settled = std::make_shared<int>(0);
    auto loads = std::make_shared<int>(0);
    QObject::connect(info->WebView(), &QWebEngineView::loadFinished, window, [loads](bool ok) { *loads += ok ? 1 : 0; });
    const auto showing = [](QWebEngineView* view, const char* page, const char* symbol) {
        const QUrl url = view->url();
        return view->isVisible() && url.path().endsWith(QLatin1String(page))
               && QUrlQuery(url).queryItemValue(QStringLiteral("symbol")) == QLatin1String(symbol);
    };
    const auto title = [window] { return window->findChild<CTitleWindow*>(); };
    Poll(window, [window, page, panel, info, stage, settled, loads, showing, title, next] {
        bool ready = false;
        const char* picture = "";
        switch (*stage) {
        case Stage::News:
            ready = info->TabBar()->CurrentTab() == CInformationWidget::TabNews
                    && !info->TabBar()->TabButton(CInformationWidget::TabNotices)->isHidden()
                    && showing(info->WebView(), "/stock_detail_news.html", "0700") && *loads > 0;
            picture = "stock-information-news";
            break;
        case Stage::Notices:
            ready = showing(info->WebView(), "/stock_detail_board.html", "0700") && *loads > 0;
            picture = "stock-information-notices";
            break;
        case Stage::Contracts: {
            const FUComexListModel* model = info->RelatedContracts()->Model();
            ready = info->GetCustomWidget(InformationLayout_Content) == info->RelatedContracts()
                    && info->RelatedContracts()->isVisible() && info->TabBar()->TabButton(CInformationWidget::TabNews)->isHidden()
                    && model->rowCount() > 1;
            for (int row = 0; ready && row < model->rowCount(); ++row) {
                const QStandardItem* price = model->item(row, FUComexListModel::ColumnPrice);
                ready = price && !price->text().isEmpty() && price->text() != QLatin1String("--");
            }
            picture = "stock-information-contracts";
            break;
        }
        case Stage::Analysis:
            // The panel makes its view with the first web tab.
            ready = panel->WebView() && panel->GetCustomWidget(HandicapLayout_Content) == panel->WebView()
                    && showing(panel->WebView(), "/stock_mainInfo.html", "00700");
            picture = "handicap-analysis";
            break;
        case Stage::Done: return true;
        }
        if (!ready) {
            *settled = 0;
            return false;
        }
        // Time for the page's own process to draw it.
        if (++*settled < 2 * kSettlePolls)
            return false;
        *settled = 0;
        *loads = 0;
        Report(picture);
        Save(window, picture);
        switch (*stage) {
        case Stage::News:
            info->TabBar()->TabButton(CInformationWidget::TabNotices)->click();
            *stage = Stage::Notices;
            break;
        case Stage::Notices:
            title()->showQuote(QStringLiteral("HKEX"), QStringLiteral("HSI2612"), QStringLiteral("恒指2612"), QStringLiteral("FU"));
            *stage = Stage::Contracts;
            break;
        case Stage::Contracts:
            Save(info, "stock-information-contracts-area");
            title()->showQuote(QStringLiteral("HKSE"), QStringLiteral("00700"), QStringLiteral("腾讯控股"), QStringLiteral("HKEX"));
            panel->TabBar()->Tab(1)->click();
            *stage = Stage::Analysis;
            break;
        case Stage::Analysis:
            Save(panel, "handicap-analysis-panel");
            panel->TabBar()->Tab(0)->click();
            info->TabBar()->TabButton(CInformationWidget::TabNews)->click();
            *stage = Stage::Done;
            VisitFastTrade(window, next);
            return true;
        case Stage::Done: break;
        }
        return false;
    });
}

// The chart area's own windows: the history-minute window opened with Enter on Tencent's
// day K-line, then Apple's pre-market chart asked for as the stock header does; a picture of
// each; then `next`.
void VisitChartWindows(CMainWindow* window, const std::function<void()>& next)
{
    walkStep = "VisitChartWindows";
    CTimeKLineWindow* area = window->findChild<CStockDetailWindow*>()->ChartArea();
    VornQtUIComponentKLineTrend* kLine = area->KLineWindow()->GetKLineChart();
    auto stage = std::make_shared<int>(0);
    auto polls = std::make_shared<int>(0);
    auto history = std::make_shared<QPointer<CHisMinMainWnd>>();
    const instrument_key before = CGlobalVar::GetInstance()->GetInstrument();
    Poll(window, [window, area, kLine, stage, polls, history, before, next] {
        const auto minutesOf = [](VornQtUIComponentMinuteTrend* chart) -> size_t {
            const auto* source =
                chart ? dynamic_cast<const VornQtUIComponentMinuteTrendDataSource*>(chart->GetDataSource()) : nullptr;
            return source ? source->minuteData.currentItems.size() : 0;
        };
        switch (*stage) {
        case 0:
            CGlobalVar::GetInstance()->SetInstrument(instrument_key("HKSE", "0700"));
            CStepManager::GetInstance()->GoStep(PageConf{1, 6, 2, 1, 3, 5});
            *stage = 1;
            return false;
        case 1: {
            // Past days, not only today's bar: today has no history yet.
            const auto* bars = dynamic_cast<const VornQtUIComponentKLineTrendDataSource*>(kLine->GetDataSource());
            if (!bars || !bars->IsValid() || bars->kLineData.GetKLineDataCount() < 60)
                return false;
            // The cross line on a bar in the middle of the chart, then Enter.
            const QPoint at(kLine->width() / 2, kLine->height() / 3);
            QMouseEvent move(QEvent::MouseMove, at, kLine->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(kLine, &move);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(area, &enter);
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* opened = qobject_cast<CHisMinMainWnd*>(top); opened && opened->isVisible())
                    *history = opened;
            if (!*history)
                Fail("Enter on the day K-line opened no history-minute window");
            walkStep = "VisitChartWindows, the history-minute window's title and minutes";
            *stage = 2;
            *polls = 0;
            return false;
        }
        case 2: {
            CHisMinMainWnd* shown = history->data();
            if (!shown)
                Fail("the history-minute window went away");
            // The title and the day's minutes come with replies: waited for as long as the walk
            // may take, whose deadline names this step.
            const bool titled = shown->Title()->Text()->Name()->text().startsWith(QStringLiteral("历史分时-"));
            if (!titled || minutesOf(shown->Chart()) == 0) {
                *polls = 0;
                return false;
            }
            if (++*polls < kSettlePolls)
                return false;
            Report("stock-history-minute");
            Save(shown, "stock-history-minute");
            shown->close();
            // The pre-market chart of Apple, as the header's pre-market price asks for it.
            const instrument_key apple("NASDAQ", "AAPL");
            CGlobalVar::GetInstance()->SetInstrument(apple);
            emit CGlobalSignal::GetInstance()->Signal_ChangeMinuteType(VornQtBridgeMinuteType_PreMarket, apple);
            walkStep = "VisitChartWindows, the pre-market chart's minutes";
            *stage = 3;
            *polls = 0;
            return false;
        }
        case 3: {
            CPrePostMinWidget* prePost = area->PrePostChart();
            if (!prePost || area->GetCustomWidget(TimeKLineLayout_Chart) != prePost || !prePost->isVisible())
                Fail("the chart area does not show the pre-market chart");
            if (minutesOf(prePost->Chart()) == 0) {
                *polls = 0;
                return false;
            }
            if (++*polls < kSettlePolls)
                return false;
            Report("stock-chart-pre-market");
            Save(window, "stock-chart-pre-market");
            Save(area, "stock-chart-pre-market-area");
            QTest::mouseClick(prePost->CloseButton(), Qt::LeftButton);
            if (area->GetCustomWidget(TimeKLineLayout_Chart) != area->KLineWindow())
                Fail("closing the pre-market chart did not bring back the day K-line");
            CGlobalVar::GetInstance()->SetInstrument(before);
            CStepManager::GetInstance()->GoStep(PageConf{1, 0, 2, 1, 3, 5});
            next();
            return true;
        }
        }
        return true;
    });
}

// The handicap panel at the right of the main window as the shown instrument changes through
// the title bar's search: Tencent's ten-level book and fundamentals, then Apple's one level
// (for the basic-quote user: the cover over Tencent's book); a picture of each; then `next`.
void VisitHandicap(CMainWindow* window, bool levelOne, const std::function<void()>& next)
{
    walkStep = "VisitHandicap";
    auto* panel = window->findChild<CHandicapWindow*>();
    if (!panel)
        Fail("the main window has no handicap panel");
    struct Stop
    {
        const char* exchange;
        const char* code;
        const char* name;
        const char* market;
        const char* picture;
        int levels; // priced book levels; 0: the level-one cover instead
    };
    auto stops = std::make_shared<QList<Stop>>();
    if (levelOne)
        *stops << Stop{"HKSE", "00700", "腾讯控股", "HKEX", "handicap-level-one", 0};
    else
        *stops << Stop{"HKSE", "00700", "腾讯控股", "HKEX", "handicap-hk-level2", 10}
               << Stop{"NASDAQ", "AAPL", "苹果", "US", "handicap-us", 1};
    const auto show = [window](const Stop& stop) {
        window->findChild<CTitleWindow*>()->showQuote(QLatin1String(stop.exchange), QLatin1String(stop.code),
                                                      QString::fromUtf8(stop.name), QLatin1String(stop.market));
    };
    auto at = std::make_shared<int>(0);
    auto settled = std::make_shared<int>(0);
    show(stops->first());
    Poll(window, [window, panel, stops, at, settled, show, next] {
        const Stop& stop = stops->at(*at);
        bool shown = panel->isVisible();
        if (shown && stop.levels == 0) {
            shown = panel->LevelOneWindow()->isVisible() && !panel->OrderTickWindow()->isVisible();
        } else if (shown) {
            const TableRowList& buy = panel->OrderTickWindow()->OrderWindow()->BuyTable()->Rows();
            // The snapshot's and the stock detail's rows.
            const auto filled = [panel](int row) {
                const QLabel* value = panel->FundamentalWindow()->ValueLabel(row);
                return value->isVisible() && !value->text().isEmpty() && value->text() != QLatin1String("--");
            };
            shown = panel->OrderTickWindow()->isVisible() && buy.size() == stop.levels
                    && buy.last()[1]->text != QLatin1String("--") && filled(CFundamentalInfoWnd::High)
                    && filled(CFundamentalInfoWnd::TotalShares);
        }
        if (!shown) {
            *settled = 0;
            return false;
        }
        if (++*settled < kSettlePolls)
            return false;
        *settled = 0;
        // The latest trade of Hong Kong's tick list is stamped with Hong Kong's time.
        if (stop.levels == 10) {
            const CTickTableView* ticks = panel->OrderTickWindow()->TickWindow()->FirstTable();
            const QString newest = ticks->FilledRows() > 0 ? ticks->Rows()[ticks->FilledRows() - 1][0]->text : QString();
            if (!IsBackEndNow(newest, CMarketTime::Zone::China))
                Fail(qPrintable(QStringLiteral("the latest Hong Kong trade is not stamped with Hong Kong's time: \"%1\"")
                                    .arg(newest)));
        }
        Report(stop.picture);
        Save(window, stop.picture);
        if (++*at == stops->size()) {
            next();
            return true;
        }
        show(stops->at(*at));
        return false;
    });
}

// The handicap panel's header on the shown 腾讯控股: its live price, badge and financing
// strip; its watch-list star removes the stock from the watch list and adds it back, and its
// alert bell opens the alert settings; then `next`.
void VisitStockHeader(CMainWindow* window, const std::function<void()>& next)
{
    walkStep = "VisitStockHeader";
    auto* handicap = window->findChild<CHandicapWindow*>();
    if (!handicap)
        Fail("the main window has no handicap panel");
    CBasicInfoWnd* header = handicap->Header();
    auto* star = header->findChild<QPushButton*>(QStringLiteral("pushButtonoptional"));
    auto* bell = header->findChild<QPushButton*>(QStringLiteral("btnWarning"));
    enum class Stage { Shown, Removed, Added, Dialog };
    auto stage = std::make_shared<Stage>(Stage::Shown);
    Poll(window, [window, header, star, bell, stage, next] {
        const auto inWatchList = [] {
            return CInstrumentListCenter::GetInstance()->HasOptional(QStringLiteral("HKSE"), QStringLiteral("0700"));
        };
        switch (*stage) {
        case Stage::Shown: {
            const auto* name = header->findChild<QLabel*>(QStringLiteral("labelName"));
            const auto* price = header->findChild<QLabel*>(QStringLiteral("labelprice"));
            const auto* finance = header->FinancingWnd()->findChild<QPushButton*>(QStringLiteral("finance"));
            if (!header->isVisible() || name->text() != QStringLiteral("腾讯控股") || price->text().isEmpty()
                || !finance || !finance->isVisible() || !inWatchList())
                return false;
            Report("stock-header-shown");
            Save(window, "stock-header");
            Save(header, "stock-header-panel");
            star->click();
            *stage = Stage::Removed;
            return false;
        }
        case Stage::Removed:
            if (inWatchList() || star->property("change_state").toInt() != 1)
                return false;
            Report("stock-header-watch-list-removed");
            star->click();
            *stage = Stage::Added;
            return false;
        case Stage::Added:
            if (!inWatchList() || star->property("change_state").toInt() != 0)
                return false;
            Report("stock-header-watch-list-added");
            // The dialog is modal: clicked from the event loop, so that these polls go on
            // inside its own loop.
            QTimer::singleShot(0, bell, &QPushButton::click);
            *stage = Stage::Dialog;
            return false;
        case Stage::Dialog:
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<CAddWarningDlg*>(widget);
                auto* id = dialog ? dialog->findChild<QLabel*>(QStringLiteral("idLbe")) : nullptr;
                if (!dialog || !dialog->isVisible() || !id || id->text() != QLatin1String("00700.HK"))
                    continue;
                Report("stock-header-alert-dialog");
                Save(dialog, "stock-header-alert-dialog");
                dialog->close();
                next();
                return true;
            }
            return false;
        }
        return true;
    });
}

// What the tick-detail page's pictures must show: Tencent's name and code in the title bar,
// the four tables side by side over the whole centre area, the handicap panel put away.
// Empty when it does; else what does not hold.
QString TickDetailFault(CMainWindow* window, CTickDetailWindow* page)
{
    auto* name = page->findChild<QLabel*>(QStringLiteral("instrumentNameLbe"));
    auto* code = page->findChild<QLabel*>(QStringLiteral("instrumentIdLbe"));
    if (!name || !code || !name->isVisible() || name->text() != QStringLiteral("腾讯控股")
        || code->text() != QLatin1String("00700.HK"))
        return QStringLiteral("the tick-detail title does not name Tencent: \"%1\" \"%2\"")
            .arg(name ? name->text() : QString(), code ? code->text() : QString());
    if (!window->IsWidgetHidden(HandicapRight))
        return QStringLiteral("the handicap panel stays beside the tick-detail page");
    for (int id = 1; id <= 4; ++id) {
        CTickDetailTableView* table = page->Table(id);
        if (!table->isVisible() || table->Capacity() < 10 || table->height() != page->height() - 30
            || (id > 1 && table->mapTo(page, QPoint()).x() <= page->Table(id - 1)->mapTo(page, QPoint()).x()))
            return QStringLiteral("the tick-detail tables do not stand side by side over the page");
    }
    return QString();
}

// The tick-detail page of the shown instrument, opened with F1: following the live trades,
// then paged back with PageUp past the ticks it holds, so that earlier ones are fetched;
// Esc returns to the quote lists; then `next`.
void VisitTickDetail(CMainWindow* window, const std::function<void()>& next)
{
    walkStep = "VisitTickDetail";
    QTest::keyClick(window, Qt::Key_F1);
    auto* page = qobject_cast<CTickDetailWindow*>(window->GetCustomWidget(QuoteCenter));
    if (!page)
        Fail("F1 did not open the tick-detail page");
    CTickDetailDataHandler* handler = page->Handler();
    auto newest = std::make_shared<qint64>(0);
    auto oldest = std::make_shared<qint64>(0);
    auto faulty = std::make_shared<int>(0);
    // A page just filled may still have its layout to run: what it must show gets a few
    // polls before it counts as missing.
    const auto holds = [window, page, faulty](const QString& fault) {
        if (fault.isEmpty()) {
            *faulty = 0;
            return true;
        }
        if (++*faulty >= kActionPolls)
            Fail(qPrintable(fault));
        return false;
    };
    Poll(window, [window, page, handler, newest, oldest, holds, next] {
        const bool shown = page->isVisible() && handler->IsActive() && handler->RowCount() > 0
                           && page->Table(1)->FilledRows() > 0;
        if (!shown)
            return false;
        if (*oldest == 0) {
            // Live: a trade joins the page while it is open.
            if (*newest == 0) {
                *newest = handler->Buffer().back().id;
                return false;
            }
            if (handler->Buffer().back().id == *newest || !holds(TickDetailFault(window, page)))
                return false;
            Report("tick-detail-live");
            Save(window, "tick-detail-live");
            *oldest = handler->Buffer().front().id;
            return false;
        }
        if (handler->IsRequestPending())
            return false;
        // Back page by page, and past the first: the earlier trades come from the quote socket.
        if (handler->Buffer().front().id >= *oldest) {
            QTest::keyClick(page, Qt::Key_PageUp);
            return false;
        }
        QString fault = TickDetailFault(window, page);
        // An earlier page is a whole one: every table full.
        for (int id = 1; id <= 4 && fault.isEmpty(); ++id)
            if (!page->Table(id)->IsFull() || page->Table(id)->FilledRows() == 0)
                fault = QStringLiteral("the paged-back tick-detail page is not a whole page");
        if (!holds(fault))
            return false;
        Report("tick-detail-paged-back");
        Save(window, "tick-detail-paged-back");
        QTest::keyClick(page, Qt::Key_Escape);
        if (window->GetCustomWidget(QuoteCenter) == page || handler->IsActive())
            Fail("Esc did not leave the tick-detail page");
        next();
        return true;
    });
}

// The handicap panel's own lists and panels, reached as a user does: 美股 → 概念板块 and a
// sector row shows its priced constituents; 恒指合约 and its HSI row, tab "合约资料" shows the
// contract; the search opens the demo's noticed stock with its notice. Then `next`.
void VisitHandicapPanels(CMainWindow* window, const std::function<void()>& next)
{
    walkStep = "VisitHandicapPanels";
    auto* panel = window->findChild<CHandicapWindow*>();
    if (!panel)
        Fail("the main window has no handicap panel");
    CQuoteCenter* centre = QuoteLists(window);
    window->findChild<QPushButton*>(QStringLiteral("QuoteBtn"))->click();
    enum class Stage { Sectors, Constituents, Futures, Contract, Notice };
    auto stage = std::make_shared<Stage>(Stage::Sectors);
    GoToList(centre, 2, 9);
    const auto chooseRow = [](CMarketList* list, const QString& code) {
        for (int row = 0; row < list->Model()->rowCount(); ++row) {
            instrument_key key;
            if (list->Model()->GetKeyByRow(row, key) && key.code == code) {
                QTest::mouseClick(list->Table()->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  list->Table()->visualRect(list->Model()->index(row, 5)).center());
                return true;
            }
        }
        return false;
    };
    Poll(window, [window, panel, centre, stage, chooseRow, next] {
        switch (*stage) {
        case Stage::Sectors: {
            CMarketList* sectors = centre->Pages().value(9).lists.front();
            if (!sectors->isVisible() || !chooseRow(sectors, QStringLiteral("BK2004")))
                return false;
            *stage = Stage::Constituents;
            return false;
        }
        case Stage::Constituents: {
            const CHandicapBoardListModel* model = panel->ConstituentWindow()->List()->Model();
            if (panel->GetCustomWidget(HandicapLayout_Content) != panel->ConstituentWindow() || model->rowCount() < 6)
                return false;
            for (int row = 0; row < model->rowCount(); ++row)
                if (model->item(row, CHandicapBoardListModel::ColumnPrice)->text().isEmpty()
                    || model->item(row, CHandicapBoardListModel::ColumnName)->text().isEmpty())
                    return false;
            Report("handicap-constituents");
            Save(window, "handicap-constituents");
            GoToList(centre, 5, 20);
            *stage = Stage::Futures;
            return false;
        }
        case Stage::Futures: {
            CMarketList* futures = centre->Pages().value(20).lists.front();
            if (!futures->isVisible() || !chooseRow(futures, QStringLiteral("HSI2612")))
                return false;
            *stage = Stage::Contract;
            return false;
        }
        case Stage::Contract: {
            QAbstractButton* tab = panel->TabBar()->Tab(4);
            if (!tab->isVisible())
                return false;
            // The list's own selection of its first row may still reset the panel to its
            // first tab: the tab is clicked again until the picture shows the contract.
            if (panel->GetCustomWidget(HandicapLayout_Content) != panel->ContractWindow()) {
                tab->click();
                return false;
            }
            if (panel->GetCustomWidget(HandicapLayout_Content) != panel->ContractWindow()
                || !panel->ContractWindow()->Value(0)->text().contains(QStringLiteral("香港期货交易所")))
                return false;
            Save(window, "handicap-contract");
            if (panel->GetCustomWidget(HandicapLayout_Content) != panel->ContractWindow())
                return false;
            Report("handicap-contract");
            window->findChild<CTitleWindow*>()->showQuote(QStringLiteral("HKSE"), QStringLiteral("09988"),
                                                          QStringLiteral("阿里巴巴-SW"), QStringLiteral("HKEX"));
            *stage = Stage::Notice;
            return false;
        }
        case Stage::Notice:
            if (!panel->NoticeWindow()->isVisible()
                || !panel->NoticeWindow()->Notice()->text().contains(QStringLiteral("末期股息")))
                return false;
            Report("handicap-notice");
            Save(window, "handicap-notice");
            next();
            return true;
        }
        return true;
    });
}

// The navigation bar's trade button, pressed as a user does.
void PressTradeButton(QWidget* mainWindow)
{
    auto* tradeButton = mainWindow->findChild<QPushButton*>(QStringLiteral("TradeBtn"));
    if (!tradeButton)
        Fail("the navigation bar has no trade button");
    tradeButton->click();
}

// The trade button of a user whose trade login answers 1109 or 1107, with the demo's trade
// password: the first-password popup, or the notice and then the compulsory change, each
// pictured and closed; then `next`.
void VisitPasswordDue(QWidget* mainWindow, const std::function<void()>& next)
{
    walkStep = "VisitPasswordDue";
    PressTradeButton(mainWindow);
    auto loginSent = std::make_shared<bool>(false);
    Poll(mainWindow, [next, loginSent] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible())
                continue;
            const QString name = widget->objectName();
            if (!*loginSent && name == QLatin1String("trade_login_window")) {
                auto* password = widget->findChild<QLineEdit*>(QStringLiteral("password"));
                password->setText(QStringLiteral("135790"));
                emit password->textEdited(password->text());
                widget->findChild<QPushButton*>(QStringLiteral("login"))->click();
                *loginSent = true;
                return false;
            }
            if (qobject_cast<SetInitialTradePassword*>(widget)) {
                Report("initial-password-shown");
                Save(widget, "initial-trade-password");
                widget->close();
                next();
                return true;
            }
            // Both are modal: closing one ends its own event loop.
            if (name == QLatin1String("ResetPwdNotice")) {
                Report("reset-notice-shown");
                Save(widget, "reset-password-notice");
                widget->close();
                return false;
            }
            if (name == QLatin1String("ResetPswDlg")) {
                Report("compulsory-change-shown");
                Save(widget, "compulsory-password-change");
                widget->close();
                next();
                return true;
            }
        }
        return false;
    });
}

// The trade login's "忘记交易密码" with the demo's identity number, through the account's
// reset wizard: the IB account's SMS wizard with the demo's picture and SMS codes to
// "重置成功", then the trade login with the new password to the trade window; the standard
// account's e-mail wizard to its last page. Each page pictured; then `next`.
void VisitForgotPassword(QWidget* mainWindow, const std::function<void()>& next)
{
    walkStep = "VisitForgotPassword";
    PressTradeButton(mainWindow);
    const QString freshPassword = QStringLiteral("24681357");
    auto stage = std::make_shared<int>(0);
    auto login = std::make_shared<QPointer<QWidget>>();
    auto wizard = std::make_shared<QPointer<StepMessageBase>>();
    const auto page = [wizard] { return (*wizard)->findChild<QStackedWidget*>()->currentIndex(); };
    const auto child = [wizard](const char* name) {
        QWidget* current = (*wizard)->findChild<QStackedWidget*>()->currentWidget();
        return current->findChild<QWidget*>(QLatin1String(name));
    };
    const auto type = [child](const char* name, const QString& text) {
        auto* edit = qobject_cast<QLineEdit*>(child(name));
        if (!edit)
            Fail("a field of the reset wizard is missing");
        QTest::keyClicks(edit, text);
    };
    const auto sure = [wizard] { (*wizard)->findChild<QPushButton*>(QStringLiteral("sureBtn"))->click(); };
    Poll(mainWindow, [=] {
        switch (*stage) {
        case 0: // the trade login, and its link
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (widget->objectName() == QLatin1String("trade_login_window") && widget->isVisible())
                    *login = widget;
            if (!*login)
                return false;
            (*login)->findChild<QPushButton*>(QStringLiteral("link"))->click();
            *wizard = (*login)->findChild<StepMessageBase*>();
            if (!*wizard || !(ibAccount ? qobject_cast<IBResetTradePassword*>(*wizard) != nullptr
                                        : qobject_cast<ResetTradePassword*>(*wizard) != nullptr))
                Fail("the forgotten-password link opened no wizard of the account kind");
            *stage = 1;
            return false;
        case 1: // the identity number
            if (!(*wizard)->isVisible())
                return false;
            type("edit_cert", QStringLiteral("H1234567"));
            Report("forgot-identity-shown");
            Save(*wizard, "identity");
            sure();
            *stage = 2;
            return false;
        case 2: // the phone check, or the mailbox
            if (page() != 1)
                return false;
            if (!ibAccount) {
                Save(*wizard, "mailbox");
                sure();
                *stage = 5;
                return false;
            }
            if (qobject_cast<QPushButton*>(child("button_code"))->icon().isNull())
                return false;
            type("edit_code", QStringLiteral("5173"));
            qobject_cast<QPushButton*>(child("button_smss"))->click();
            *stage = 3;
            return false;
        case 3: // the countdown runs; the SMS code
            if (!qobject_cast<QPushButton*>(child("button_smss_disable"))
                || !child("button_smss_disable")->property("text").toString().startsWith(QStringLiteral("重发(5")))
                return false;
            type("edit_smss", QStringLiteral("802731"));
            Report("forgot-phone-shown");
            Save(*wizard, "phone");
            sure();
            *stage = 4;
            return false;
        case 4: // the new password, then "重置成功"
            if (page() != 2)
                return false;
            if (child("edit_pwd")->property("text").toString().isEmpty()) {
                type("edit_pwd", freshPassword);
                type("edit_confirmpwd", freshPassword);
                sure();
                return false;
            }
            if (qobject_cast<QLabel*>(child("label_error"))->text() != QStringLiteral("重置成功"))
                return false;
            Report("forgot-reset-done");
            Save(*wizard, "password-reset");
            *stage = 6;
            return false;
        case 5: // the mail went out
            if (page() != 2)
                return false;
            Report("forgot-mail-sent");
            Save(*wizard, "mail-sent");
            sure();
            *stage = 7;
            return false;
        case 6: { // the wizard closed itself; the trade login takes the new password
            if (*wizard)
                return false;
            auto* password = (*login)->findChild<QLineEdit*>(QStringLiteral("password"));
            password->setText(freshPassword);
            emit password->textEdited(password->text());
            (*login)->findChild<QPushButton*>(QStringLiteral("login"))->click();
            *stage = 8;
            return false;
        }
        case 7: // "确定" closed the e-mail wizard; the trade login stays
            if (*wizard)
                return false;
            if (!*login || !(*login)->isVisible())
                Fail("the trade login went away with the reset wizard");
            (*login)->close();
            next();
            return true;
        default: // the trade window opens with the new password
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (widget->objectName() == QLatin1String("trade_main_window") && widget->isVisible()) {
                    Report("forgot-new-password-login");
                    Save(widget, "trade-window");
                    widget->close();
                    next();
                    return true;
                }
            return false;
        }
    });
}

// The trade page that the trade window opens on: once its handicap has moved at least
// twice, its positions show prices and today's orders have arrived, its picture; then
// `next`.
void VisitTradePage(QWidget* trade, const std::function<void()>& next)
{
    walkStep = "VisitTradePage";
    auto* window = qobject_cast<CTradeMainWindow*>(trade);
    auto* page = window ? qobject_cast<CTradeSubWindow*>(window->GetSubWidget(SubMenu_Trade)) : nullptr;
    if (!page)
        Fail("the trade window has no trade page");
    auto prices = std::make_shared<QStringList>();
    auto settled = std::make_shared<int>(0);
    Poll(trade, [trade, page, prices, settled, next] {
        if (!page->isVisible())
            Fail("the trade window does not open on its trade page");
        auto* last = page->HandicapWnd() ? page->HandicapWnd()->findChild<QLabel*>(QStringLiteral("lastPriceLbe")) : nullptr;
        const QString price = last ? last->text() : QString();
        if (!price.isEmpty() && price != QLatin1String("--") && (prices->isEmpty() || prices->last() != price))
            *prices << price;
        const QList<Position*> rows = page->PositionWnd()->findChildren<Position*>();
        const bool priced = !rows.isEmpty() && std::all_of(rows.begin(), rows.end(), [](Position* row) {
            auto* label = row->findChild<QLabel*>(QStringLiteral("label_price"));
            return label && !label->text().isEmpty() && label->text() != QLatin1String("--");
        });
        const bool orders = page->TodayOrder()->EntrustView()->Model()->rowCount() > 0
                            && page->TodayOrder()->EntrustButton()->text().startsWith(QStringLiteral("当日委托("));
        if (prices->size() < 3 || !priced || !orders) {
            *settled = 0;
            return false;
        }
        if (++*settled < kSettlePolls)
            return false;
        Report("trade-page-shown");
        Save(trade, "trade-page");
        next();
        return true;
    });
}

// One order from the trade page, as a customer places it: the panel holds the instrument's
// lot, price and figures; one lot typed into 数量, 买入, the confirmation (a picture), whose
// button takes two quick clicks; exactly one order joins today's orders (a picture); then
// `next`. Only the standard account's run does it.
void PlaceOrderOnTradePage(QWidget* trade, const std::function<void()>& next)
{
    walkStep = "PlaceOrderOnTradePage";
    auto* window = qobject_cast<CTradeMainWindow*>(trade);
    auto* page = window ? qobject_cast<CTradeSubWindow*>(window->GetSubWidget(SubMenu_Trade)) : nullptr;
    auto* panel = page ? qobject_cast<TradeOperationBase*>(page->OrderPanel()) : nullptr;
    if (ibAccount || stAccount || globalAccount || !passwordDueMobile.isEmpty() || forgotPassword) {
        next();
        return;
    }
    if (!panel)
        Fail("the trade page has no order panel");
    auto stage = std::make_shared<int>(0);
    auto listed = std::make_shared<int>(0);
    auto settled = std::make_shared<int>(0);
    Poll(trade, [trade, page, panel, stage, listed, settled, next] {
        const int rows = page->TodayOrder()->EntrustView()->Model()->rowCount();
        TradeOrderPopupWnd* confirmation = panel->Confirmation(0);
        switch (*stage) {
        case 0: { // the instrument's lot, price and figures have come: one lot, 买入
            if (panel->TradeCode().isEmpty() || panel->Price() <= 0 || !panel->FiguresKnown())
                return false;
            auto* quantity = panel->findChild<QLineEdit*>(QStringLiteral("NumHandLineEdit"));
            quantity->setText(QString::number(panel->LotSize()));
            QPushButton* buy = nullptr;
            for (QPushButton* button : panel->findChildren<QPushButton*>())
                if (button->text() == QStringLiteral("买入"))
                    buy = button;
            if (!buy)
                Fail("the order panel has no 买入");
            // The lot comes in a reply of its own, which may follow the figures'.
            if (!buy->isEnabled()) {
                if (++*settled < kReplyPolls)
                    return false;
                Fail(qPrintable(QStringLiteral("买入 stays disabled with the instrument's price and figures: \"%1\"")
                                    .arg(buy->toolTip())));
            }
            *settled = 0;
            *listed = rows;
            buy->click();
            *stage = 1;
            return false;
        }
        case 1: { // the confirmation, then two clicks on its button
            if (!confirmation->isVisible())
                return false;
            Report("trade-page-order-confirmation");
            Save(confirmation, "trade-page-order-confirmation");
            for (QPushButton* button : confirmation->findChildren<QPushButton*>())
                if (button->text() == QStringLiteral("确定买入")) {
                    button->click();
                    button->click();
                }
            *stage = 2;
            return false;
        }
        default: // one order more, and not a second one after a while
            if (rows < *listed + 1)
                return false;
            if (rows > *listed + 1)
                Fail("two clicks on the confirmation placed two orders");
            if (++*settled < kSettlePolls)
                return false;
            Report("trade-page-order-placed");
            Save(trade, "trade-page-order-placed");
            next();
            return true;
        }
    });
}

// 全平 of a Hong Kong position at the trade window's usual width of 1,280 px: the row's
// actions and every column can be scrolled into the list's view, and 全平 opens the sell
// confirmation of the whole position (a picture), which the user cancels; then `next`. The
// standard and ST accounts do it (the ST window opens wider).
void VisitCloseAll(QWidget* trade, const std::function<void()>& next)
{
    walkStep = "VisitCloseAll";
    auto* window = qobject_cast<CTradeMainWindow*>(trade);
    auto* page = window ? qobject_cast<CTradeSubWindow*>(window->GetSubWidget(SubMenu_Trade)) : nullptr;
    auto* panel = page ? qobject_cast<TradeOperationBase*>(page->OrderPanel()) : nullptr;
    if (ibAccount || globalAccount || !passwordDueMobile.isEmpty() || forgotPassword) {
        next();
        return;
    }
    if (!panel)
        Fail("the trade page has no order panel");
    trade->resize(1280, trade->height());
    auto clicked = std::make_shared<bool>(false);
    auto settled = std::make_shared<int>(0);
    auto quantity = std::make_shared<int>(0);
    Poll(trade, [trade, page, panel, clicked, settled, quantity, next] {
        PositionWidget* list = page->PositionWnd();
        const auto seen = [list](QWidget* widget) {
            list->ensureWidgetVisible(widget, 0, 0);
            const QRect shown(widget->mapTo(list->viewport(), QPoint(0, 0)), widget->size());
            return list->viewport()->rect().contains(shown);
        };
        if (!*clicked) {
            const QList<Position*> rows = list->findChildren<Position*>();
            const auto row = std::find_if(rows.begin(), rows.end(), [](Position* candidate) {
                return candidate->Key().code == QLatin1String("00005") && candidate->Quantity() > 0;
            });
            if (row == rows.end())
                return false;
            if (!(*row)->isChecked())
                (*row)->click();
            auto* closeAll = list->findChild<QPushButton*>(QStringLiteral("action_cls"));
            if (!closeAll || !closeAll->isVisible()) {
                if (++*settled < kActionPolls)
                    return false;
                Fail("a Hong Kong position row offers no 全平");
            }
            for (QPushButton* caption : list->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^header_"))))
                if (caption->isVisible() && !seen(caption))
                    Fail("a position column cannot be scrolled into view at 1,280 px");
            if (!seen(closeAll))
                Fail("全平 cannot be scrolled into view at 1,280 px");
            *quantity = (*row)->Quantity();
            closeAll->click();
            *clicked = true;
            *settled = 0;
            return false;
        }
        TradeOrderPopupWnd* confirmation = panel->Confirmation(2);
        if (!confirmation || !confirmation->isVisible())
            return false;
        QStringList shown;
        for (QLabel* label : confirmation->findChildren<QLabel*>())
            if (label->isVisible())
                shown << label->text();
        if (!shown.contains(QStringLiteral("卖出")) || !shown.contains(QStringLiteral("00005"))
            || !(shown.contains(QString::number(*quantity)) || shown.contains(FormatLocaleNumber(QString::number(*quantity), 0))))
            return false;
        if (++*settled < kSettlePolls)
            return false;
        Report("close-all-confirmation");
        Save(trade, "trade-page-close-all");
        Save(confirmation, "trade-page-close-all-confirmation");
        confirmation->close();
        next();
        return true;
    });
}

// The ST account's stop-profit/stop-loss panel, as a customer reaches it: a position row of
// the trade page, then 止盈止损 under it; the panel takes the order area and shows the
// position that the stop-order observer took from the row (code, name, quantity, side), its
// picture; the same for the demo's futures position, whose record carries its contract size
// ("50港元/点"); then `next`. Other accounts go on at once.
void VisitStopPanel(QWidget* trade, const std::function<void()>& next)
{
    walkStep = "VisitStopPanel";
    auto* window = qobject_cast<CTradeMainWindow*>(trade);
    auto* page = window ? qobject_cast<CTradeSubWindow*>(window->GetSubWidget(SubMenu_Trade)) : nullptr;
    if (!stAccount || !page) {
        next();
        return;
    }
    struct Target
    {
        QString code; // empty: the first row
        const char* picture;
        QString contractSize;
    };
    auto targets = std::make_shared<std::vector<Target>>(std::vector<Target>{
        {QString(), "trade-page-stop-panel", QString()},
        {QStringLiteral("HSI2612"), "trade-page-stop-panel-futures", QStringLiteral("50港元/点")},
    });
    auto index = std::make_shared<std::size_t>(0);
    auto clicked = std::make_shared<bool>(false);
    auto settled = std::make_shared<int>(0);
    Poll(trade, [trade, page, targets, index, clicked, settled, next] {
        if (*index == targets->size()) {
            next();
            return true;
        }
        const Target& target = (*targets)[*index];
        if (!*clicked) {
            const QList<Position*> rows = page->PositionWnd()->findChildren<Position*>();
            const auto row = std::find_if(rows.begin(), rows.end(), [&target](Position* candidate) {
                return target.code.isEmpty() || candidate->Key().code == target.code;
            });
            if (row == rows.end())
                return false;
            // The row's actions show once the row is chosen, which a loaded machine may
            // lay out a few polls later.
            if (!(*row)->isChecked())
                (*row)->click();
            auto* stop = page->PositionWnd()->findChild<QPushButton*>(QStringLiteral("action_stop"));
            if (!stop || !stop->isVisible()) {
                if (++*settled < kActionPolls)
                    return false;
                Fail("a position row of the ST account offers no 止盈止损");
            }
            stop->click();
            *clicked = true;
            *settled = 0;
            return false;
        }
        auto* panel = page->findChild<TradeProfitLossWgt*>();
        if (!panel || !panel->isVisible() || ++*settled < kSettlePolls)
            return false;
        CBaseTradeObserver* observer = CTradeObserverMgr::GetInstance()->GetObserver(0);
        const SStopProfitLoss* record = observer ? observer->PayloadAs<SStopProfitLoss>() : nullptr;
        if (!record)
            Fail("the ST trade page has no stop-order observer");
        QStringList shown;
        for (QLabel* label : panel->findChildren<QLabel*>(QStringLiteral("contentLabel")))
            shown << label->text();
        QStringList edits;
        for (QLineEdit* edit : panel->findChildren<QLineEdit*>(QStringLiteral("lineEdit")))
            edits << edit->text();
        auto* confirm = panel->findChild<QPushButton*>(QStringLiteral("confirm"));
        if (record->instrumentId.isEmpty() || record->quantity == QLatin1String("0")
            || (!target.code.isEmpty() && record->code != target.code) || record->contractSizeText != target.contractSize
            || !shown.contains(record->instrumentId) || !shown.contains(record->instrumentName)
            || !edits.contains(record->quantity) || !confirm || confirm->text() != record->sideName)
            return false;
        Report(*index == 0 ? "stop-panel-shown" : "stop-panel-futures-shown");
        Report("stop-panel-position");
        Save(trade, target.picture);
        ++*index;
        *clicked = false;
        return false;
    });
}

// The trade window, opened by the navigation bar's trade button of the main window
// through the trade login with the demo account's trade password, with its history orders
// and deals; then `next`.
// The account risk tip the IB and ST accounts show once on their first account reply: a
// picture, then the user closes it with its title bar (its buttons lead to other pages),
// whenever it comes.
void AnswerRiskTip(QObject* context)
{
    Poll(context, [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* tip = qobject_cast<CSafeGradeTipDialog*>(widget);
            if (!tip || !tip->isVisible())
                continue;
            Report("risk-tip-shown");
            Save(tip, "trade-risk-tip");
            tip->close();
        }
        return false;
    });
}

void VisitTradeWindow(QWidget* mainWindow, const std::function<void()>& next)
{
    walkStep = "VisitTradeWindow";
    PressTradeButton(mainWindow);
    auto loginSent = std::make_shared<bool>(false);
    Poll(mainWindow, [next, loginSent] {
        // The global account's second factor: the demo's SMS code.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qstrcmp(widget->metaObject()->className(), "CTaderLogin_SMS_Verify") != 0 || !widget->isVisible())
                continue;
            const QList<QLineEdit*> digits = widget->findChildren<QLineEdit*>(QStringLiteral("numlab"));
            auto* ok = widget->findChild<QPushButton*>(QStringLiteral("login"));
            if (digits.size() != 4 || !ok)
                Fail("the SMS dialog has no four digits and button");
            static bool sent = false;
            if (sent)
                return false; // waiting for the answer
            sent = true;
            Report("sms-verify-shown");
            Save(widget, "sms-verify");
            const QString code = QStringLiteral("2468");
            for (int i = 0; i < 4; ++i) {
                digits[i]->setText(code.mid(i, 1));
                emit digits[i]->textEdited(digits[i]->text());
            }
            ok->click();
            return false;
        }
        if (!*loginSent) {
            // The ST account's pay-in tips and first-login steps come first; each goes on
            // with its "loginBtn".
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                const QByteArray kind = widget->metaObject()->className();
                if ((kind == "STAccountPayTips" || kind == "CTradeSTCashInLoin") && widget->isVisible()) {
                    if (auto* next = widget->findChild<QPushButton*>(QStringLiteral("loginBtn"))) {
                        Save(widget, kind == "STAccountPayTips" ? "pay-tips" : "first-login");
                        next->click();
                        return false;
                    }
                }
            }
            // The ST account's web login: the demo page's password, once the page is there.
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* web = qobject_cast<CTradeSTWebLogin*>(widget);
                if (!web || !web->isVisible() || !web->View())
                    continue;
                if (web->View()->title() != QStringLiteral("盛宝账户登录"))
                    return false;
                // The title comes before the page's first frame: give it a moment to paint.
                static QElapsedTimer shown;
                if (!shown.isValid())
                    shown.start();
                if (shown.elapsed() < 1000)
                    return false;
                static bool saved = false;
                if (!saved) {
                    Report("st-web-login-shown");
                    Save(web, "web-login");
                    saved = true;
                }
                web->View()->page()->runJavaScript(QStringLiteral(
                    "document.getElementById('password').value = 'saxo1234';"
                    "document.getElementById('login').click();"));
                return false;
            }
            QWidget* login = nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (widget->objectName() == QLatin1String("trade_login_window") && widget->isVisible())
                    login = widget;
            if (!login)
                return false;
            Report("trade-login-shown");
            Save(login, "trade-login");
            auto* password = login->findChild<QLineEdit*>(QStringLiteral("password"));
            password->setText(QStringLiteral("135790"));
            emit password->textEdited(password->text());
            login->findChild<QPushButton*>(QStringLiteral("login"))->click();
            *loginSent = true;
            return false;
        }
        QWidget* trade = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("trade_main_window") && widget->isVisible())
                trade = widget;
        if (!trade)
            return false;
        Save(trade, "trade-window");
        VisitTradePage(trade, [trade, next] { PlaceOrderOnTradePage(trade, [trade, next] {
        VisitCloseAll(trade, [trade, next] {
        VisitStopPanel(trade, [trade, next] { VisitTradePages(trade, [trade, next] {
            const auto done = [trade, next] {
                trade->close();
                next();
            };
            if (ibAccount || stAccount || globalAccount || !passwordDueMobile.isEmpty())
                done();
            else
                VisitIpoRecords(trade, done);
        }); }); }); }); });
        return true;
    });
}

// A trade window closed on 历史委托, then opened again with the trade button (and the trade
// password where it is asked again): the new window refreshes its own trade page, so its
// 当日委托 fills, and the title bar's refresh asks again for it (a picture); then `next`.
void VisitReopenedTradeWindow(QWidget* mainWindow, const std::function<void()>& next)
{
    walkStep = "VisitReopenedTradeWindow";
    PressTradeButton(mainWindow);
    enum class Stage { History, Closed, Reopened, Refreshed };
    auto stage = std::make_shared<Stage>(Stage::History);
    auto clicked = std::make_shared<bool>(false);
    auto settled = std::make_shared<int>(0);
    auto replies = std::make_shared<int>(0);
    Poll(mainWindow, [mainWindow, stage, clicked, settled, replies, next] {
        if (*stage == Stage::Closed) {
            // The closed window is deleted later; the trade button opens a new one.
            PressTradeButton(mainWindow);
            *stage = Stage::Reopened;
            return false;
        }
        CTradeMainWindow* trade = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("trade_login_window") && widget->isVisible()) {
                auto* password = widget->findChild<QLineEdit*>(QStringLiteral("password"));
                if (password->text().isEmpty()) {
                    password->setText(QStringLiteral("135790"));
                    emit password->textEdited(password->text());
                    widget->findChild<QPushButton*>(QStringLiteral("login"))->click();
                }
                return false;
            }
            if (auto* window = qobject_cast<CTradeMainWindow*>(widget); window && window->isVisible())
                trade = window;
        }
        if (!trade)
            return false;
        auto* page = qobject_cast<CTradeSubWindow*>(trade->GetSubWidget(SubMenu_Trade));
        if (!page)
            Fail("the trade window has no trade page");
        switch (*stage) {
        case Stage::History: {
            auto* tree = trade->findChild<CNaviTreeView*>(QStringLiteral("treeView"));
            const QModelIndex entry = tree ? MenuEntry(tree, QStringLiteral("证券市场"), QStringLiteral("历史委托")) : QModelIndex();
            if (!entry.isValid())
                Fail("the trade menu has no 历史委托");
            if (!*clicked) {
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(entry).center());
                *clicked = true;
                return false;
            }
            QWidget* shown = trade->GetCustomWidget(TradeMainLayout_Center);
            if (!shown || !shown->isVisible() || !HistoryShown(shown))
                return false;
            trade->close();
            *stage = Stage::Closed;
            return false;
        }
        case Stage::Closed:
            return false;
        case Stage::Reopened: {
            if (!page->isVisible())
                return false;
            // The whole page: today's orders, the positions and the account's figures.
            const int rows = page->TodayOrder()->EntrustView()->Model()->rowCount();
            const QList<Position*> held = page->PositionWnd()->findChildren<Position*>();
            if (rows == 0 || !page->TodayOrder()->EntrustButton()->text().startsWith(QStringLiteral("当日委托("))
                || held.isEmpty() || !AccountColumnShown(page)) {
                *settled = 0;
                return false;
            }
            if (++*settled < kSettlePolls)
                return false;
            *settled = 0;
            Report("reopened-trade-page");
            Save(trade, "trade-page-reopened");
            auto* refresh = trade->findChild<QPushButton*>(QStringLiteral("refreshBtn"));
            if (!refresh)
                Fail("the trade window's title bar has no refresh button");
            // Each reply of today's orders fills the list anew.
            QObject::connect(page->TodayOrder()->EntrustView()->Model(), &QAbstractItemModel::modelReset, trade,
                             [replies] { ++*replies; });
            refresh->click();
            *stage = Stage::Refreshed;
            return false;
        }
        case Stage::Refreshed: {
            if (*replies == 0 || page->TodayOrder()->EntrustView()->Model()->rowCount() == 0) {
                if (++*settled < kReplyPolls)
                    return false;
                Fail("the title bar's refresh of a reopened trade window did not list today's orders again");
            }
            trade->close();
            next();
            return true;
        }
        }
        return true;
    });
}

int RunReference(QApplication& app)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLineEdit(&dialog));
    layout->addWidget(new QLineEdit(&dialog));
    Poll(&dialog, [&dialog] {
        if (!dialog.isVisible())
            return false;
        Report("login-dialog-shown");
        dialog.accept();
        return true;
    });
    dialog.exec();
    QMainWindow window;
    window.showMaximized();
    while (!window.isVisible())
        app.processEvents(QEventLoop::WaitForMoreEvents);
    app.processEvents();
    Report("main-window-shown");
    Report("main-window-live");
    if (report)
        std::printf("peak-rss-kb %ld\n", PeakRssKb());
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    sinceStart.start();
    QtSingleApplication app(QStringLiteral("KestClientDemoRun"), argc, argv);
    const QStringList arguments = app.arguments();
    report = arguments.contains(QStringLiteral("--report"));
    screenshots = !arguments.contains(QStringLiteral("--no-screenshots"));
    const bool levelOne = arguments.contains(QStringLiteral("--level-one"));
    ibAccount = !levelOne && arguments.contains(QStringLiteral("--ib"));
    stAccount = !levelOne && !ibAccount && arguments.contains(QStringLiteral("--st"));
    globalAccount = !levelOne && !ibAccount && !stAccount && arguments.contains(QStringLiteral("--global"));
    forgotPassword = !levelOne && arguments.contains(QStringLiteral("--forgot-password"));
    if (const int due = arguments.indexOf(QStringLiteral("--password-due")); due >= 0 && due + 1 < arguments.size())
        passwordDueMobile = arguments.at(due + 1);
    if (arguments.contains(QStringLiteral("--reference")))
        return RunReference(app);
    if (app.otherInstanceRunning())
        Fail("another run holds the single-instance lock");

    QTimer liveDeadline;
    liveDeadline.setSingleShot(true);
    QObject::connect(&liveDeadline, &QTimer::timeout, [] { Fail("the main window with a live price did not come in time"); });
    liveDeadline.start(kDeadlineMs);

    DemoBackEndProcess backEnd;
    CClientOptions options;
    const int configAt = arguments.indexOf(QStringLiteral("--config-dir"));
    if (configAt >= 0 && configAt + 1 < arguments.size()) {
        options.configDir = arguments.at(configAt + 1);
    } else {
        backEndStarted.start();
        if (!backEnd.Start())
            Fail(qPrintable(backEnd.error()));
        backEnd.RemoveFolderAtExit();
        options.configDir = backEnd.configDir();
    }

    CClientStartup startup(options);
    QObject::connect(&startup, &CClientStartup::LoginDialogCreated, [levelOne](CLoginDlg* dialog) {
        Poll(dialog, [dialog, levelOne] {
            if (!dialog->isVisible())
                return false;
            Report("login-dialog-shown");
            if (!levelOne)
                Save(dialog, "login-dialog");
            ClientTest::LogIn(*dialog,
                              levelOne    ? DemoBackEndProcess::LevelOneMobile()
                              : !passwordDueMobile.isEmpty() ? passwordDueMobile
                              : ibAccount || stAccount ? QString::fromLatin1(kIBMobile)
                              : globalAccount ? QString::fromLatin1(kGlobalMobile)
                                          : DemoBackEndProcess::DemoMobile(),
                              DemoBackEndProcess::DemoPassword());
            if (ibAccount || stAccount)
                ChooseAccount(dialog, ibAccount ? 2 : 3);
            return true;
        });
    });
    QObject::connect(&startup, &CClientStartup::MainWindowShown, [&app, levelOne, &liveDeadline](CMainWindow* window) {
        Report("main-window-shown");
        auto firstPrices = std::make_shared<QStringList>();
        auto pricedNames = std::make_shared<QSet<QString>>();
        auto live = std::make_shared<bool>(false);
        Poll(window, [window, firstPrices, pricedNames, live, &app, levelOne, &liveDeadline] {
            const QStringList values = ClientTest::StatusBarValues(*window);
            for (const QString& name : ClientTest::StatusBarPricedNames(*window))
                pricedNames->insert(name);
            if (!*live) {
                if (!ClientTest::ShowsPrice(values))
                    return false;
                if (firstPrices->isEmpty()) {
                    *firstPrices = values;
                    return false;
                }
                // Live: the prices move while the window watches.
                if (values == *firstPrices)
                    return false;
                *live = true;
                liveDeadline.stop();
                QTimer::singleShot(kWalkDeadlineMs, &app, [] {
                    static QByteArray why;
                    why = QByteArray("the page walk did not finish in time, at ") + walkStep;
                    Fail(why.constData());
                });
                Report("main-window-live");
                if (!levelOne)
                    Save(window, "main-window");
                if (report) {
                    std::printf("peak-rss-kb %ld\n", PeakRssKb());
                    std::fflush(stdout);
                }
            }
            // Every index of the three markets has shown its price in the rotation (the
            // benchmark does not wait for that).
            if (!report && !levelOne && pricedNames->size() < kStatusBarIndices)
                return false;
            const auto quit = [window, &app] {
                // Closing the main window without a tray quits the program with code 0.
                QTimer::singleShot(0, window, [window] { window->close(); });
                QTimer::singleShot(10000, &app, [] { Fail("closing the main window did not end the program"); });
            };
            // Every walk that logs in to trading may meet the risk tip.
            AnswerRiskTip(window);
            if (report)
                quit();
            else if (levelOne)
                VisitLevelOneNotice(window, [window, quit] { VisitHandicap(window, true, quit); });
            else if (!passwordDueMobile.isEmpty())
                VisitPasswordDue(window, quit);
            else if (forgotPassword)
                VisitForgotPassword(window, quit);
            else if (ibAccount || stAccount || globalAccount)
                VisitTradeWindow(window, quit);
            else
                VisitQuoteLists(window, [window, quit] {
                    VisitAlertDialog(window, [window, quit] {
                        VisitAlertWindow(window, [window, quit] {
                            VisitTradeWindow(window, [window, quit] {
                              VisitReopenedTradeWindow(window, [window, quit] {
                                VisitStockPage(window, [window, quit] {
                                  VisitChartArea(window, [window, quit] {
                                    VisitChartDetails(window, [window, quit] {
                                    VisitChartWindows(window, [window, quit] {
                                    VisitInformation(window, [window, quit] {
                                    VisitStockHeader(window, [window, quit] {
                                        VisitTickDetail(window, [window, quit] {
                                            VisitHandicap(window, false, [window, quit] { VisitHandicapPanels(window, quit); });
                                        });
                                    });
                                    });
                                    });
                                    });
                                  });
                                });
                              });
                            });
                        });
                    });
                });
            return true;
        });
    });
    if (!startup.Run())
        Fail("start-up ended before the main window");
    return app.exec();
}
