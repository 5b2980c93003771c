/*
 * Sets up a web view with its own page and, on request, a channel between the page's scripts and a
 * bridge object.
 */
#include "CWebView.h"

#include "CWebConnct.h"
#include "CWebPage.h"

#include <QWebChannel>

CWebView::CWebView(QWidget* parent)
    : QWebEngineView(parent)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setContextMenuPolicy(Qt::NoContextMenu);
    setPage(new CWebPage(this));
    page()->setBackgroundColor(Qt::transparent);
}

CWebView::~CWebView()
{
    // The channel dies with the view's children, so the page lets go of it first.
    if (m_channel)
        page()->setWebChannel(nullptr);
}

void CWebView::RegisterJsCallBack(CWebConnct* bridge)
{
    if (!bridge)
        return;
    if (!m_channel) {
        m_channel = new QWebChannel(this);
        page()->setWebChannel(m_channel);
    }
    m_channel->registerObject(QStringLiteral("bridge"), bridge);
    bridge->BindPage(page());
}
