#include "CTitleWindow.h"

#include "CGlobalVar.h"
#include "CHkCode.h"
#include "CLayoutDispatchCenter.h"
#include "CStepManager.h"
#include "CUserMngCenter.h"
#include "SearchBox.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

CTitleWindow::CTitleWindow(QWidget* parent)
    : CTitleWnd(parent)
    , m_buttons(new QWidget(this))
    , m_buttonLayout(new QHBoxLayout(m_buttons))
    , m_backBtn(new QPushButton(m_buttons))
    , m_refreshBtn(new QPushButton(m_buttons))
    , m_refreshRedBtn(new QPushButton(m_buttons))
    , m_searchEdit(new SearchBox(m_buttons, 1))
    , m_appIcon(new QLabel(this))
    , m_reminder(new QTimer(this))
{
    setObjectName(QStringLiteral("CTitleWindow"));
    m_buttons->setObjectName(QStringLiteral("titleButtons"));
    m_backBtn->setObjectName(QStringLiteral("backBtn"));
    m_refreshBtn->setObjectName(QStringLiteral("refreshBtn"));
    m_refreshRedBtn->setObjectName(QStringLiteral("refreshRedBtn"));
    m_searchEdit->setObjectName(QStringLiteral("SearchEdit"));
    m_appIcon->setObjectName(QStringLiteral("appIconLbe"));
    m_reminder->setObjectName(QStringLiteral("reminderTimer"));
    m_refreshRedBtn->hide();

    m_buttonLayout->setContentsMargins(0, 0, 0, 0);
    m_buttonLayout->setSpacing(6);
    m_buttonLayout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_buttonLayout->addWidget(m_backBtn);
    m_buttonLayout->addWidget(m_refreshBtn);
    m_buttonLayout->addWidget(m_refreshRedBtn);
    m_buttonLayout->addWidget(m_searchEdit);
    AddWidget(ETitleLayout_Left, m_buttons);
    AddWidget(ETitleLayout_Middle, m_appIcon);

    connect(m_reminder, &QTimer::timeout, this, &CTitleWindow::slotTimeOut);
    connect(m_backBtn, &QPushButton::clicked, this, &CTitleWindow::StepBack);
    connect(m_refreshRedBtn, &QPushButton::clicked, this, &CTitleWindow::slotRefreshRed);
    connect(m_refreshBtn, &QPushButton::clicked, this, &CTitleWindow::slotRefresh);
    connect(m_searchEdit, &SearchBox::sigSearch, this, &CTitleWindow::showQuote);

    // Level "1" users see delayed quotes unless they refresh; nobody else needs reminding.
    if (CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().level == "1") {
        m_reminderUsed = true;
        m_reminder->start(m_reminderMs);
    }
}

void CTitleWindow::InputSearchKey(QKeyEvent* event)
{
    if (!event)
        return;
    const int key = event->key();
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        m_searchEdit->setText(m_searchEdit->text() + QChar(key));
}

void CTitleWindow::SetReminderInterval(int milliseconds)
{
    m_reminderMs = milliseconds;
    if (m_reminder->isActive())
        m_reminder->start(m_reminderMs);
}

void CTitleWindow::showQuote(QString sMarket, QString sCode, QString sName, QString sExchange)
{
    Q_UNUSED(sName)
    Q_UNUSED(sExchange)
    m_searchEdit->clear();
    const instrument_key key(sMarket, CHkCode::ToQuoteCode(sMarket, sCode), QString());

    CStepManager* steps = CStepManager::GetInstance();
    steps->SetCurMarket(EMarkeType_None);
    // A stock page already shown follows the instrument by itself.
    if (steps->GetCurStep().pageType == 1) {
        CGlobalVar::GetInstance()->SetInstrument(key);
        return;
    }
    CGlobalVar::GetInstance()->SetInstrument(key);
    CLayoutDispatchCenter::GetInstance()->SetWidgetState(EWidgetType_HandicapRight, EVisibleState_Show);
    CLayoutDispatchCenter::GetInstance()->SetWidgetState(EWidgetType_StockNaviLeft, EVisibleState_Show);
    PageConf stockPage;
    stockPage.pageType = 1;
    stockPage.period = 0;
    stockPage.contentType = 2;
    stockPage.columnPeriodType = 2;
    stockPage.columnType = 3;
    stockPage.extra = 5;
    steps->GoStep(stockPage);
}

void CTitleWindow::StepBack()
{
    CStepManager::GetInstance()->GoBack();
}

void CTitleWindow::slotRefresh()
{
    if (m_reminderUsed)
        m_reminder->start(m_reminderMs);
    emit CGlobalVar::GetInstance()->Signal_Refresh_Quote();
}

void CTitleWindow::slotRefreshRed()
{
    m_refreshRedBtn->hide();
    m_refreshBtn->show();
    m_reminder->start(m_reminderMs);
    emit CGlobalVar::GetInstance()->Signal_Refresh_Quote();
}

void CTitleWindow::slotTimeOut()
{
    if (m_refreshBtn->isHidden())
        return;
    m_refreshBtn->hide();
    m_refreshRedBtn->show();
}
