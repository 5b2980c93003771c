#include "CHisMinMainWnd.h"

#include "CGlobalVar.h"
#include "CHisMinTitleWnd.h"
#include "CHisMinWnd.h"
#include "CQuoteFactory.h"
#include "CRequestObj.h"
#include "QuoteShowInfo.h"

#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

CHisMinMainWnd::CHisMinMainWnd(QWidget* parent)
    : CBaseMainWidget(parent, QRect(0, 0, 0, 30), 2)
    , m_key(CGlobalVar::GetInstance()->GetInstrument())
    , m_box(new QVBoxLayout)
    , m_title(new CHisMinTitleWnd(this))
    , m_chart(new CHisMinWnd(m_key))
    , m_desc(new QLabel(this))
{
    setObjectName(QStringLiteral("CHisMinMainWnd"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(QIcon(QStringLiteral(":/skin/logo.png")));
    setWindowTitle(QStringLiteral("历史分时"));
    resize(720, 677);
    reLayout();
    InitContent();
}

CHisMinMainWnd::~CHisMinMainWnd()
{
    CQuoteFactory::DestroyObj(m_request);
}

void CHisMinMainWnd::reLayout()
{
    const struct
    {
        EHisMinLayout area;
        const char* name;
        int height; // 0: the rest
    } areas[] = {
        {HisMinLayout_Title, "title", 30},
        {HisMinLayout_Chart, "hisMin", 0},
        {HisMinLayout_Desc, "desc", 70},
    };
    for (const auto& a : areas) {
        QWidget* container = getWidget(a.area);
        container->setObjectName(QLatin1String(a.name));
        if (a.height > 0)
            container->setFixedHeight(a.height);
        m_box->addWidget(container, a.height > 0 ? 0 : 1);
    }
    m_box->setContentsMargins(2, 2, 2, 2);
    m_box->setSpacing(0);
    setLayout(m_box);
}

void CHisMinMainWnd::InitContent()
{
    m_request = CQuoteFactory::CreateObj(REQUEST_RAISE_LIST);
    if (m_request) {
        connect(m_request, &CRequestObj::quote_signal_static, this, &CHisMinMainWnd::OnStaticQuote);
        m_request->Request(m_key.exchange, m_key.code);
    }

    m_desc->setObjectName(QStringLiteral("desc"));
    m_desc->setWordWrap(true);
    m_desc->setAlignment(Qt::AlignCenter);
    m_desc->setText(QStringLiteral("<p style='line-height:%1px;margin:0px;'>%2</p>")
                        .arg(20)
                        .arg(QStringLiteral("移动光标到某一日 K 线，按【Enter】或右键选择【历史分时】可进行查看走势图<br/>"
                                            "注：只可查看近两个月内的历史分时图")));

    AddCustomWidget(HisMinLayout_Title, m_title);
    connect(m_title, &CTitleWnd::SigMinimized, this, &QWidget::showMinimized);
    connect(m_title, &CTitleWnd::SigMaximized, this, &CHisMinMainWnd::SltMainWndMaximized);
    connect(m_title, &CTitleWnd::SigClose, this, &QWidget::close);
    AddCustomWidget(HisMinLayout_Chart, m_chart);
    AddCustomWidget(HisMinLayout_Desc, m_desc);
}

void CHisMinMainWnd::OnStaticQuote(CStaticShowInfo* info, const VornQtQuoteDataCenterCommonInfo&)
{
    if (!info)
        return;
    // The window's own instrument, not the one the page shows by now.
    const QString id = QStringLiteral("(%1)").arg(CGlobalVar::GetInstance()->GetInstrumentId(m_key.exchange, m_key.code));
    m_title->SetTitle(info->m_items[CStaticShowInfo::NAME].text, id);
}

void CHisMinMainWnd::SltMainWndMaximized()
{
    m_title->SwitchExpandOrNarrow(IsMaximized());
    OnShowMaximized();
}

void CHisMinMainWnd::SetHistoryDay(quint64 day)
{
    if (!m_chart || m_chart->Feed())
        return;
    m_chart->SetHistoryDay(day);
    m_day = day;
}

CHisMinMainWnd* CHisMinMainWnd::ShowDay(quint64 day, QWidget* origin)
{
    // One window at a time: a stack of them on one spot hid all but the newest, and closing
    // that one showed a stale day.
    static QPointer<CHisMinMainWnd> open;
    const instrument_key& shown = CGlobalVar::GetInstance()->GetInstrument();
    CHisMinMainWnd* window = open;
    if (!(open && open->isVisible() && open->Instrument().exchange == shown.exchange
          && open->Instrument().code == shown.code && open->HistoryDay() == day)) {
        window = new CHisMinMainWnd;
        window->SetHistoryDay(day);
        // The keys stay with the K-line it comes from, so that arrows and Enter step on
        // through the days; above that window all the same, also where activating it raises it.
        window->setAttribute(Qt::WA_ShowWithoutActivating);
        if (origin) {
            window->winId();
            window->windowHandle()->setTransientParent(origin->window()->windowHandle());
        }
        if (open && open->isVisible()) {
            // The new day comes up where the user put the window, at the size given it.
            const bool maximized = open->IsMaximized();
            if (maximized)
                open->OnShowMaximized(); // back to the geometry it had before
            window->setGeometry(open->geometry());
            window->show();
            if (maximized)
                window->SltMainWndMaximized();
            open->close();
        } else {
            window->ShowOver(origin);
        }
        open = window;
    } else if (window->isMinimized()) {
        window->showNormal();
    }
    window->raise();
    // Asked after the show, so that it also wins over a platform that activates what it shows.
    if (origin)
        origin->window()->activateWindow();
    return window;
}

void CHisMinMainWnd::ShowOver(const QWidget* origin)
{
    if (origin) {
        QRect placed = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), origin->frameGeometry());
        if (const QScreen* screen = origin->screen()) {
            const QRect available = screen->availableGeometry();
            // The top left stays on screen when the window is larger than the screen.
            placed.moveRight(std::min(placed.right(), available.right()));
            placed.moveBottom(std::min(placed.bottom(), available.bottom()));
            placed.moveLeft(std::max(placed.left(), available.left()));
            placed.moveTop(std::max(placed.top(), available.top()));
        }
        move(placed.topLeft());
    }
    show();
}

void CHisMinMainWnd::closeEvent(QCloseEvent* event)
{
    if (m_chart) {
        m_chart->ReleaseFeed();
        m_chart->deleteLater();
    }
    QWidget::closeEvent(event);
}
