/*
 * Shows one of two fixed sentences, picked by mode, in a popup of fixed size with two captioned
 * buttons. It adds no button handling to that of BasePopupWnd.
 */
#include "COrderAddTipDlg.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QString TipText(int mode)
{
    switch (mode) {
    case 0: return QStringLiteral("对止损委托撤单后，才可对其进行新的委托。");
    case 1: return QStringLiteral("对排队中委托撤单后，才可对其进行止损委托。");
    // An unknown mode still gives a complete popup with its title and buttons, only with an empty
    // label in the middle.
    default: return QString();
    }
}

} // namespace

COrderAddTipDlg::COrderAddTipDlg(int mode, QWidget* parent)
    : BasePopupWnd(parent, true)
{
    setObjectName(QStringLiteral("COrderAddTipDlg"));
    setWindowFlags(windowFlags() | Qt::Tool);
    setTitleWnd(QStringLiteral("交易提醒"));
    setBtnText({QStringLiteral("去撤单"), QStringLiteral("放弃委托")});
    auto* text = new QLabel(TipText(mode));
    text->setObjectName(QStringLiteral("txt"));
    text->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(getMidWidget());
    layout->addWidget(text, 0, Qt::AlignHCenter | Qt::AlignVCenter);
    setFixedSize(340, 219);
}

COrderAddTipDlg::~COrderAddTipDlg() = default;
