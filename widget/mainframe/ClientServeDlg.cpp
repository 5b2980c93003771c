/*
 * Builds a tool-window popup whose middle area holds one label with neither text nor pixmap; the
 * object name "clientimg" is what a style sheet selects to give it a picture.
 */
#include "ClientServeDlg.h"

#include <QHBoxLayout>
#include <QLabel>

ClientServeDlg::ClientServeDlg(QWidget* parent)
    : BasePopupWnd(parent, false)
{
    setObjectName(QStringLiteral("ClientServeDlg"));
    setWindowFlags(windowFlags() | Qt::Tool);
    setTitleWnd(QStringLiteral("联系客服"));
    QWidget* middle = getMidWidget();
    auto* picture = new QLabel(middle);
    picture->setObjectName(QStringLiteral("clientimg"));
    m_layout = new QHBoxLayout(middle);
    m_layout->setContentsMargins(40, 40, 40, 40);
    m_layout->setSpacing(0);
    m_layout->addWidget(picture, 1, Qt::AlignLeft);
}

ClientServeDlg::~ClientServeDlg() = default;
