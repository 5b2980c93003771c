/*
 * Sets up the widgets the second-factor dialogs share and runs the way back from a refusal: Refuse
 * shows the text and starts m_pause, whose timeout closes the dialog and reopens the trade login
 * with m_followUp.
 */
#include "CTradeSecondFactorDlg.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

CTradeSecondFactorDlg::CTradeSecondFactorDlg(const char* objectName, QWidget* parent)
    : PopupWnd(parent)
    , m_ok(new QPushButton(QStringLiteral("确定"), this))
    , m_message(TradeLoginSupport::MakeMessageLabel(this))
    , m_pause(new QTimer(this))
{
    TradeLoginSupport::SetUpWindow(this, objectName, true);
    m_ok->setObjectName(QStringLiteral("login"));
    m_ok->setEnabled(false);
    m_pause->setSingleShot(true);
    m_pause->setInterval(kRefusalPauseMs);
    connect(m_pause, &QTimer::timeout, this, [this] {
        close();
        TradeLoginSupport::OpenTradeLogin(m_followUp);
    });
}

CTradeSecondFactorDlg::~CTradeSecondFactorDlg() = default;

void CTradeSecondFactorDlg::Refuse(const QString& message)
{
    m_message->setText(message);
    // A further refusal during the pause only replaces the text; restarting the timer would
    // postpone the closing.
    if (!m_pause->isActive())
        m_pause->start();
}
