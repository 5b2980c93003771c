/*
 * Composes the stock page from three area containers and puts one child widget in each. The
 * constructor creates the two layouts and the children, has reLayout place the containers, and
 * then hands the children over by area. Later showing, hiding and resizing act on the containers,
 * not on the children.
 */
#include "CStockDetailWindow.h"

#include "CGlobalSignal.h"
#include "CInformationWidget.h"
#include "CTimeKLineWindow.h"
#include "MarketSideBar.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace StockDetailWindow;

CStockDetailWindow::CStockDetailWindow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("StockDetailPage"));
    m_outer = new QHBoxLayout;
    m_inner = new QVBoxLayout;
    m_chartArea = new CTimeKLineWindow(this);
    // The tool bars' full width must not set the main window's minimum: the page takes the
    // width the window has.
    m_chartArea->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_information = new CInformationWidget(this);
    m_sideBar = new MarketSideBar(this);
    reLayout();
    AddCustomWidget(StockChart, m_chartArea);
    AddCustomWidget(NewsRightBottom, m_information);
    AddCustomWidget(StockNaviLeft, m_sideBar);
    // The container is looked up at each signal, and the connection ends with this page because
    // the page is its context object.
    connect(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_ResizeFastTrade, this, [this](int height) {
        if (QWidget* area = getWidget(NewsRightBottom))
            area->setFixedHeight(height);
    });
}

CStockDetailWindow::~CStockDetailWindow() = default;

void CStockDetailWindow::HideOrShowNav(bool show)
{
    if (show)
        ShowWidget(StockNaviLeft);
    else
        HideWidget(StockNaviLeft);
}

void CStockDetailWindow::reLayout()
{
    if (QWidget* navi = getWidget(StockNaviLeft)) {
        navi->setObjectName(QStringLiteral("stockNaviLeft"));
        navi->setFixedWidth(kSideBarWidth);
        m_outer->addWidget(navi);
    }
    // Stretch 1 gives the chart the height that the information area leaves.
    if (QWidget* chart = getWidget(StockChart))
        m_inner->addWidget(chart, 1);
    if (QWidget* news = getWidget(NewsRightBottom)) {
        news->setObjectName(QStringLiteral("newsRightBottom"));
        m_inner->addWidget(news);
    }
    // The column takes the width beside the side bar: in a page 1234 pixels wide, 1234 - 234 =
    // 1000, as margins and spacing are zero.
    m_outer->addLayout(m_inner, 1);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);
    m_inner->setContentsMargins(0, 0, 0, 0);
    m_inner->setSpacing(0);
    setLayout(m_outer);
}
