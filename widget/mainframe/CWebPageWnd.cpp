/*
 * Frame for a window that shows one web page: the title bar's signals minimise, maximise, close or
 * refresh the window, and the view's title signal renames it. Show is left to subclasses; ShowPage
 * does its work of loading and showing. Closing stops the view first and then, through
 * WA_DeleteOnClose, destroys the window, so a pointer kept past close dangles.
 */
#include "CWebPageWnd.h"

#include "CTokenPage.h"
#include "CWebConnct.h"
#include "CWebPageTitle.h"
#include "CWebView.h"

#include <QCloseEvent>
#include <QIcon>
#include <QVBoxLayout>

CWebPageWnd::CWebPageWnd(QWidget* parent, const QString& objectName, const QString& windowTitle,
                         CWebPageTitle* title)
    : CBaseMainWidget(parent, QRect(0, 0, 0, 30), 2)
    , m_layout(new QVBoxLayout)
    , m_title(title)
    , m_view(new CWebView)
    , m_bridge(new CWebConnct(this))
{
    setObjectName(objectName);
    setWindowIcon(QIcon(QStringLiteral(":/skin/logo.png")));
    setWindowTitle(windowTitle);
    resize(1280, 800);
    setAttribute(Qt::WA_DeleteOnClose);
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->setSpacing(0);

    connect(m_title, &CTitleWnd::SigMinimized, this, &QWidget::showMinimized);
    connect(m_title, &CTitleWnd::SigMaximized, this, &CWebPageWnd::SltMainWndMaximized);
    connect(m_title, &CTitleWnd::SigClose, this, &QWidget::close);
    // Show is virtual, so the refresh button reaches the subclass's version and loads the page
    // anew.
    connect(m_title, &CWebPageTitle::SigRefresh, this, &CWebPageWnd::Show);
    connect(m_view, &CWebView::titleChanged, this, &CWebPageWnd::SltTitleChanged);
    m_view->RegisterJsCallBack(m_bridge);
}

CWebPageWnd::~CWebPageWnd() = default;

void CWebPageWnd::SltMainWndMaximized()
{
    // The title bar is told the state as it stands before OnShowMaximized runs; keep this order.
    m_title->SwitchExpandOrNarrow(IsMaximized());
    OnShowMaximized();
}

void CWebPageWnd::ShowPage(const QString& address)
{
    // metaObject() is virtual, so the name passed is the subclass's.
    CTokenPage::Load(m_view, address, {}, metaObject()->className());
    show();
}

void CWebPageWnd::closeEvent(QCloseEvent* event)
{
    m_view->stop();
    QWidget::closeEvent(event);
}

// A skipped title leaves the bar's previous text in place.
void CWebPageWnd::SltTitleChanged(const QString& title)
{
    // Until the page names itself the engine titles it with its address, token and all.
    if (title.contains(QLatin1String(".com")) || title.contains(QLatin1String("token=")))
        return;
    m_title->SetText(title);
}
