/*
 * Builds the exchange confirmation and reports the user's consent. The page fills the labels
 * through the setters before each showing; the popup does no calculation and keeps no amounts of
 * its own beyond the label texts. Confirming emits signalConfirm and hides the popup, so the same
 * object can be filled and shown again.
 */
#include "CurrencyExchangeConfirm.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel* NewLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    // Amounts and currency names are shown literally, never read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

CurrencyExchangeConfirm::CurrencyExchangeConfirm(QWidget* parent) : BasePopupWnd(parent, true)
{
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("CurrencyExchangeConfirm"));
    content->setWindowIcon(QIcon(QStringLiteral(":/quotelist/logo.png")));
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* area = new QWidget(content);
    area->setObjectName(QStringLiteral("widget_content"));
    // The height is fixed, so the warning has to fit in what the three rows leave of these 172 px.
    area->setFixedHeight(172);
    outer->addWidget(area);
    auto* layout = new QVBoxLayout(area);
    layout->setSpacing(15);
    layout->setContentsMargins(30, 30, 30, 25);
    auto* info = new QWidget(area);
    info->setObjectName(QStringLiteral("widget_info"));
    auto* grid = new QGridLayout(info);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(NewLabel("label_in_type", QStringLiteral("换入货币："), info), 0, 0);
    // The label is created, kept for its setter and placed in one expression; the sell and rate
    // rows do the same.
    grid->addWidget(m_buy = NewLabel("label_in_amount", QString(), info), 0, 1);
    grid->addWidget(NewLabel("label_out_type", QStringLiteral("换出货币："), info), 1, 0);
    grid->addWidget(m_sell = NewLabel("label_out_amount", QString(), info), 1, 1);
    grid->addWidget(NewLabel("label_rate", QStringLiteral("参考汇率："), info), 2, 0);
    grid->addWidget(m_rate = NewLabel("label_rate_amount", QString(), info), 2, 1);
    // The value column takes the spare width and the captions keep theirs.
    grid->setColumnStretch(1, 1);
    layout->addWidget(info);
    m_warning = NewLabel("label_warning", QString(), area);
    m_warning->setWordWrap(true);
    layout->addWidget(m_warning);

    addMidWidget(content);
    setTitleWnd(QStringLiteral("货币兑换确认"));
    setBtnText({QStringLiteral("确认兑换"), QStringLiteral("取消")});
    setWindowFlags(windowFlags() | Qt::Tool | Qt::FramelessWindowHint);
    resize(371, 271);
}

void CurrencyExchangeConfirm::setBuyText(const QString& text)
{
    m_buy->setText(text);
}

void CurrencyExchangeConfirm::setSellText(const QString& text)
{
    m_sell->setText(text);
}

void CurrencyExchangeConfirm::setRateText(const QString& text)
{
    m_rate->setText(text);
}

void CurrencyExchangeConfirm::setTipText(const QString& holdAmount, const QString& currency)
{
    // The two-argument arg() fills both places in one pass, so a percent sign inside the amount is
    // not taken for a placeholder. "100.00" and "X" give "仅持有100.00X现金".
    m_warning->setText(holdAmount.isEmpty()
                           ? QString()
                           : QStringLiteral("提示：当前您 仅持有%1%2现金，超出部分可能会产生融资利息。")
                                 .arg(holdAmount, currency));
}

void CurrencyExchangeConfirm::SltSureBtnClicked()
{
    // The slots connected directly finish before the popup is hidden.
    emit signalConfirm();
    hide();
}
