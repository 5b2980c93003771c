/*
 * Lets the user pick one of several trading accounts and reports its broker. The constructor makes
 * a hidden row per broker; FillAccounts shows the rows whose login reply has a trade account and
 * selects the first. Rows report to OnSelected, which keeps the choice in m_selected, and Confirm
 * emits it as SigTradeSelected. With fewer than two accounts FillAccounts confirms at once without
 * showing the window, so the receiver must be connected before it is called.
 */
#include "CSelectTradeWindow.h"

#include "CAccountItem.h"
#include "CScrollArea.h"
#include "CUserMngCenter.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Wide enough for a row of the default skin beside the list's left margin.
constexpr int kListWidth = 420;

// Account-type texts by index; "account_type" "C" is 0, "M" is 1.
const QString kAccountTypes[] = {QStringLiteral("现金账户"), QStringLiteral("保证金账户")};

// The match is exact: "M" gives "保证金账户", while "m" gives an empty text.
QString AccountTypeText(const std::string& type)
{
    if (type == "C")
        return kAccountTypes[0];
    if (type == "M")
        return kAccountTypes[1];
    return QString(); // no rule for other kinds: shown without a type
}

} // namespace

CSelectTradeWindow::CSelectTradeWindow(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint)
    , m_layout(new QVBoxLayout(this))
    , m_list(new CScrollArea(this, QBoxLayout::TopToBottom))
    , m_hintLbe(new QLabel(QStringLiteral("请选择您要使用的交易账户"), this))
    , m_confirmBtn(new QPushButton(QStringLiteral("确定"), this))
{
    setObjectName(QStringLiteral("CSelectTradeWindow"));
    QPalette palette = this->palette();
    QColor shade(Qt::black);
    shade.setAlphaF(0.95);
    palette.setColor(QPalette::Window, shade);
    setPalette(palette);
    setBackgroundRole(QPalette::Window);
    // Without this a child widget would not paint the shade from its palette.
    setAutoFillBackground(true);

    m_hintLbe->setObjectName(QStringLiteral("hintLbe"));
    m_confirmBtn->setObjectName(QStringLiteral("confirmBtn"));
    m_confirmBtn->setCursor(Qt::PointingHandCursor);

    m_layout->setContentsMargins(0, 50, 0, 50);
    m_layout->setSpacing(20);
    m_layout->addWidget(m_hintLbe, 0, Qt::AlignCenter);
    m_layout->addWidget(m_list, 0, Qt::AlignHCenter);
    m_layout->addWidget(m_confirmBtn, 0, Qt::AlignCenter);
    m_list->SetMargins(15, 0, 0, 0);
    m_list->setFixedWidth(kListWidth);
    m_list->SetSpacing(10);

    // Runs over the enumerators' values including both ends, so a broker with a value outside this
    // range gets no row.
    for (int broker = EmBroker_KestInternational; broker <= EmBroker_KestSaxo; ++broker) {
        auto* item = new CAccountItem(broker);
        item->hide();
        connect(item, &CAccountItem::SigSelected, this, &CSelectTradeWindow::OnSelected);
        m_list->AddWidget(item, Qt::AlignCenter);
        m_items[broker] = item;
    }
    // Lets the window take keyboard focus, which keyPressEvent needs to receive Return and Enter.
    setFocusPolicy(Qt::StrongFocus);
    connect(m_confirmBtn, &QPushButton::clicked, this, &CSelectTradeWindow::Confirm);
}

CAccountItem* CSelectTradeWindow::Item(int broker) const
{
    const auto found = m_items.find(broker);
    return found == m_items.end() ? nullptr : found->second;
}

void CSelectTradeWindow::FillAccounts()
{
    setFocus();
    int listed = 0;
    int height = 0;
    CAccountItem* first = nullptr;
    for (const auto& [broker, item] : m_items) {
        const UserMngReply::STLoginReply reply = CUserMngCenter::GetInstance()->GetUserInfo(static_cast<EmBroker>(broker));
        if (reply.trade_account.empty()) {
            // Rows are reused between fills, so one shown earlier must be hidden when its account
            // is gone.
            item->hide();
            continue;
        }
        item->SetTexts(QString::fromStdString(reply.broker_name), AccountTypeText(reply.account_type),
                       QString::fromStdString(reply.trade_account));
        item->show();
        item->ensurePolished();
        item->adjustSize(); // the sheet's row height, not the form's size before layout
        ++listed;
        // Counts one spacing per row, the last included: two rows of 60 with a spacing of 10 give
        // 140.
        height += item->height() + m_list->GetSpacing();
        if (!first)
            first = item;
    }
    m_list->Resize(m_list->width(), height);
    QScrollBar* bar = m_list->verticalScrollBar();
    bar->setProperty("_sel_account", true);
    // A style sheet rule that depends on a property is not applied again when the property
    // changes, so the bar is polished anew.
    bar->style()->unpolish(bar);
    bar->style()->polish(bar);

    if (first) {
        // Turning the row on runs OnSelected even when it was on before a second fill.
        first->SetSelected(false);
        first->SetSelected(true);
    } else {
        // With no account listed, this default replaces a choice left from an earlier fill, and
        // Confirm below reports it.
        m_selected = EmBroker_KestInternational;
    }
    if (listed > 1)
        show();
    else
        Confirm();
}

void CSelectTradeWindow::OnSelected(bool on, int broker)
{
    // Rows being turned off, as in the loop below, must not change the choice.
    if (!on)
        return;
    m_selected = broker;
    for (const auto& [other, item] : m_items)
        if (other != broker)
            item->SetSelected(false);
}

void CSelectTradeWindow::Confirm()
{
    // A directly connected receiver runs inside the emit and can delete this widget; the QPointer
    // then reads null.
    const QPointer<CSelectTradeWindow> self(this);
    emit SigTradeSelected(static_cast<EmBroker>(m_selected));
    if (self) // the receiver may have ended the dialog that owns this overlay
        close();
}

void CSelectTradeWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit m_confirmBtn->clicked(false);
    QWidget::keyPressEvent(event);
}
