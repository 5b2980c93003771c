/*
 * Builds a 640 x 480 tool popup around one web view and starts loading the page in the
 * constructor, so a new dialog means a new load, while showing an existing one again does not
 * reload it.
 */
#include "ComplainDlg.h"

#include "CTokenPage.h"
#include "CUrlCfg.h"
#include "CWebView.h"

#include <QVBoxLayout>

ComplainDlg::ComplainDlg(QWidget* parent)
    : BasePopupWnd(parent, false)
{
    setObjectName(QStringLiteral("ComplainDlg"));
    setWindowFlags(windowFlags() | Qt::Tool);
    setTitleWnd(QStringLiteral("建议/投诉"));
    setFixedSize(640, 480);
    QWidget* middle = getMidWidget();
    m_view = new CWebView(middle);
    m_layout = new QVBoxLayout(middle);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_view);
    CTokenPage::Load(m_view, CUrlCfg::GetInstance()->GetComplain(), {qMakePair(QStringLiteral("agent"), QStringLiteral("pc"))},
                     "ComplainDlg");
}

ComplainDlg::~ComplainDlg() = default;
