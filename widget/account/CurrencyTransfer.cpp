/*
 * Runs the currency exchange page: it loads the holdings, asks for the rate of the chosen pair,
 * previews the typed amount and sends the swap after a confirmation. An accepted holdings reply
 * rebuilds the lists and rows and starts the first rate request; a rate reply sets m_Rate, on
 * which the preview and the confirm button depend. Most changes end in toValueChanged, which
 * brings the page in line with the typed text, m_Rate and m_sending. A successful swap loads the
 * holdings again.
 */
#include "CurrencyTransfer.h"

#include "CGetTradeClientToken.h"
#include "CHttpDataComponent.h"
#include "CHttpTradeCenter.h"
#include "CNoContextMenu.h"
#include "CReqCcyexchangesIB.h"
#include "CReqCcyrateIB.h"
#include "CReqSwapIB.h"
#include "CRspCcyexchangesIB.h"
#include "CRspCcyrateIB.h"
#include "CRspSwapIB.h"
#include "CSensorsDataManager.h"
#include "CSerializeDataToJson.h"
#include "CTradeForm.h"
#include "CTradeStep.h"
#include "CUserMngCenter.h"
#include "CurrencyExchangeConfirm.h"
#include "CurrencyExchangeWarning.h"
#include "CurrencyTransferItem.h"
#include "FundsFormParts.h"
#include "LocaleNumber.h"
#include "RecordToast.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace {

// Balances at or below this are not offered to pay with.
constexpr double kMinBalance = 0.00001;
// Amounts at or below this are no amount.
constexpr double kMinAmount = 0.0001;
constexpr int kResultShownMs = 3000;
// Amounts to receive go out with up to this many decimals.
constexpr int kAmountPlaces = 3;

QLabel* NewLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// A decimal text of the back end or the user, read locale-independently; anything else
// (a grouped number, text, an infinity) reads 0.
double PlainNumber(const QString& text, bool* ok = nullptr)
{
    bool read = false;
    const double value = text.toDouble(&read);
    const bool good = read && std::isfinite(value);
    if (ok)
        *ok = good;
    return good ? value : 0.0;
}

std::string LoginToken()
{
    // Read anew for each request, so a change of the current broker or its token takes effect with
    // the next one.
    return CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().token;
}

} // namespace

CurrencyTransfer::CurrencyTransfer(QWidget* parent) : QWidget(parent)
{
    // Comes first because the connects below need the widgets. The resize inside it sends no event
    // yet, as the page has not been shown; resizeEvent needs both popups, which are made further
    // down.
    buildForm();

    m_TipsLabel = new QLabel(this);
    m_TipsLabel->setObjectName(QStringLiteral("label_tips"));
    m_TipsLabel->setWordWrap(true);
    m_TipsLabel->setAlignment(Qt::AlignCenter);
    m_TipsLabel->setTextFormat(Qt::PlainText);
    m_TipsLabel->hide();
    // One countdown: a later result is shown its full time.
    m_tipsTimer = new QTimer(this);
    m_tipsTimer->setSingleShot(true);
    m_tipsTimer->setInterval(kResultShownMs);
    connect(m_tipsTimer, &QTimer::timeout, m_TipsLabel, &QWidget::hide);

    // The popups have no Qt parent: the unique_ptr members own them, and they are windows of their
    // own placed in screen coordinates.
    m_Warning = std::make_unique<CurrencyExchangeWarning>();
    m_Confirm = std::make_unique<CurrencyExchangeConfirm>();
    m_Warning->raise();
    m_Warning->hide();
    m_Confirm->raise();
    m_Confirm->hide();
    // Nothing on the page changes while the user decides on what the popup shows.
    m_Confirm->setWindowModality(Qt::ApplicationModal);

    for (QComboBox* combo : {m_toCombo, m_fromCombo})
        connect(combo->view(), &QAbstractItemView::pressed, this, &CurrencyTransfer::prepareTransCcy);
    // textChanged also fires when code changes the field, so clear() on it runs toValueChanged at
    // once. Code that clears the field must have the shared state ready before that.
    connect(m_toEdit, &QLineEdit::textChanged, this, &CurrencyTransfer::toValueChanged);
    connect(m_confirmButton, &QPushButton::clicked, this, &CurrencyTransfer::showMsgBox);
    connect(m_Confirm.get(), &CurrencyExchangeConfirm::signalConfirm, this, &CurrencyTransfer::submitTransCcyOrder);
    // The page does not load its holdings here; queryCcyExchange runs on this signal, on a call
    // from outside or after a successful swap.
    connect(CTradeStep::GetInstance(), &CTradeStep::Signal_Currency_Exchange_Refresh, this,
            &CurrencyTransfer::queryCcyExchange);
    CNoContextMenu::GetInstance()->SetContextMenuPolicy(this);
    setContextMenuPolicy(Qt::NoContextMenu);
}

CurrencyTransfer::~CurrencyTransfer() = default;

void CurrencyTransfer::buildForm()
{
    setObjectName(QStringLiteral("CurrencyTransfer"));
    resize(830, 614);
    // The skin paints the page's own background.
    setAttribute(Qt::WA_StyledBackground);
    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setSpacing(0);
    pageLayout->setContentsMargins(0, 0, 0, 0);

    auto* upper = new QWidget(this);
    upper->setObjectName(QStringLiteral("widget_3"));
    auto* upperLayout = new QVBoxLayout(upper);
    upperLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    upperLayout->setSpacing(0);
    upperLayout->setContentsMargins(0, 0, 0, 0);

    auto* select = new QWidget(upper);
    select->setObjectName(QStringLiteral("widget_select"));
    auto* grid = new QGridLayout(select);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(30, 0, 0, 0);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(5);
    titleRow->addWidget(NewLabel("label_exchange", QStringLiteral("货币兑换"), select));
    m_rateLabel = NewLabel("label_rate", QString(), select);
    m_rateLabel->setTextFormat(Qt::PlainText);
    QSizePolicy ratePolicy = m_rateLabel->sizePolicy();
    ratePolicy.setHorizontalStretch(1);
    m_rateLabel->setSizePolicy(ratePolicy);
    titleRow->addWidget(m_rateLabel);
    titleRow->addStretch();
    grid->addLayout(titleRow, 0, 0, 1, 7);
    grid->addWidget(NewLabel("label_to", QStringLiteral("我想换"), select), 1, 0);
    m_toEdit = new QLineEdit(select);
    m_toEdit->setObjectName(QStringLiteral("edit_to"));
    m_toEdit->setAlignment(Qt::AlignCenter);
    m_toEdit->setPlaceholderText(QStringLiteral("请输入需要兑换的金额"));
    // Nothing can be typed until a holdings reply offers a currency to pay with.
    m_toEdit->setEnabled(false);
    grid->addWidget(m_toEdit, 1, 1);
    m_toCombo = FundsFormParts::NewListCombo("combo_to", "combo_list", select);
    m_toCombo->setMaxVisibleItems(8);
    m_toCombo->setCurrentIndex(-1);
    grid->addWidget(m_toCombo, 1, 2);
    grid->addWidget(NewLabel("label_from", QStringLiteral("需要用"), select), 1, 3);
    m_fromEdit = new QLineEdit(QStringLiteral("0.00"), select);
    m_fromEdit->setObjectName(QStringLiteral("edit_from"));
    m_fromEdit->setAlignment(Qt::AlignCenter);
    m_fromEdit->setReadOnly(true);
    grid->addWidget(m_fromEdit, 1, 4);
    m_fromCombo = FundsFormParts::NewListCombo("combo_from", "combo_list", select);
    m_fromCombo->setMaxVisibleItems(8);
    grid->addWidget(m_fromCombo, 1, 5);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 6);
    m_confirmButton = new QPushButton(QStringLiteral("兑换"), select);
    m_confirmButton->setObjectName(QStringLiteral("button_confirm"));
    m_confirmButton->setFlat(true);
    // toValueChanged alone switches this button afterwards, together with its object name.
    m_confirmButton->setEnabled(false);
    grid->addWidget(m_confirmButton, 2, 1);
    upperLayout->addWidget(select);

    auto* hold = NewLabel("label_hold", QStringLiteral("持有货币"), upper);
    hold->setIndent(30);
    upperLayout->addWidget(hold);

    auto* head = new QWidget(upper);
    head->setObjectName(QStringLiteral("widget_head"));
    auto* headLayout = new QHBoxLayout(head);
    headLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    headLayout->setSpacing(0);
    headLayout->setContentsMargins(30, 0, 0, 0);
    headLayout->addWidget(NewLabel("label_type", QStringLiteral("货币种类"), head));
    auto* amount = NewLabel("label_amount", QStringLiteral("持有金额"), head);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    headLayout->addWidget(amount);
    auto* after = NewLabel("label_after", QStringLiteral("变动金额"), head);
    after->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    headLayout->addWidget(after);
    headLayout->addStretch();
    upperLayout->addWidget(head);

    auto* scroll = new QScrollArea(upper);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    m_holding = new QWidget(scroll);
    m_holding->setObjectName(QStringLiteral("widget_holding"));
    m_holding->resize(830, 410);
    m_itemLayout = new QVBoxLayout(m_holding);
    m_itemLayout->setObjectName(QStringLiteral("transfer_item_layout"));
    m_itemLayout->setSpacing(0);
    m_itemLayout->setContentsMargins(30, 0, 0, 0);
    // The stretch stays last because rows are inserted at index 0, so a short list keeps to the
    // top.
    m_itemLayout->addStretch();
    scroll->setWidget(m_holding);
    upperLayout->addWidget(scroll, 1);
    pageLayout->addWidget(upper, 1);

    auto* notes = new QWidget(this);
    notes->setObjectName(QStringLiteral("widget_msg"));
    auto* notesLayout = new QVBoxLayout(notes);
    notesLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    notesLayout->setSpacing(0);
    notesLayout->setContentsMargins(30, 0, 0, 0);
    notesLayout->addWidget(NewLabel("label_title", QStringLiteral("换汇提示："), notes));
    const QStringList lines = {
        QStringLiteral("1. 页面中展现的汇率仅供参考，请以实际兑换后的金额为准。"),
        QStringLiteral("2. 外汇交易市场仅在北京时间周一5:00-周六5:00开放，请不要在此时间外兑换。"),
        QStringLiteral("3. 由于系统结算需要，暂不支持在北京时间12:00-13:00换汇。"),
        QStringLiteral("4. 低于等值5美元的欠款将会自动还款，并不产生任何额外费用。"),
    };
    notesLayout->addWidget(NewLabel("label_info", lines.join(QStringLiteral("\n\n")), notes));
    pageLayout->addWidget(notes);
}

void CurrencyTransfer::queryCcyExchange()
{
    auto& request = CHttpTradeCenter::GetInstance()->m_component->GetRequest<CReqCcyexchangesIB>();
    request.token = LoginToken();
    // Connected before Request(), so that a reply cannot come ahead of the connection.
    connect(&request, &CHttpRequest::SigResponse, this, &CurrencyTransfer::getCcyExchange);
    request.Request();
}

void CurrencyTransfer::getCcyExchange(int errorCode, std::string errorMsg)
{
    if (errorCode != 0)
        qWarning().noquote() << "Get currency exchange info from http server error: " + QString::fromStdString(errorMsg);
    // The component hands out a weak pointer; the locked one keeps the reply alive until this
    // method returns.
    const std::shared_ptr<CRspCcyexchangesIB> reply =
        CHttpTradeCenter::GetInstance()->m_component->GetResponse<CRspCcyexchangesIB>().lock();
    if (!reply)
        qWarning() << "Invalid currency exchange pointer ...";
    // A refused reply lists nothing: read as holdings it would empty the page and claim
    // that no currency has a balance.
    if (!RecordReplyAccepted(this, QStringLiteral("持有货币"), errorCode, errorMsg, reply.get(),
                             QStringLiteral("currency_holdings_failure")))
        return;

    // Reached only with an accepted reply, so a failed refresh leaves the earlier holdings on the
    // page. The lines below dereference reply and rely on the check above to turn down a null one.
    clearCcyItems();
    for (const auto& [currency, options] : reply->sections) {
        // The key is the code of the currency paid with, while the values are display names, as
        // the combo boxes show names. changeTransFromCcy therefore looks up with codeOf().
        QStringList& targets = m_ToCcyList[QString::fromStdString(currency)];
        for (const CRspCcyexchangesIB::StOptions& option : options) {
            const QString name = QString::fromStdString(option.ccy_name);
            targets << name;
            // The first code seen for a name stays. clearCcyItems does not empty m_CcyCode, so
            // this holds across refreshes too.
            if (!m_CcyCode.contains(name))
                m_CcyCode.insert(name, QString::fromStdString(option.ccy));
        }
    }
    // Inserting at the top while walking backwards leaves rows and sources in reply order.
    for (auto cash = reply->cash.rbegin(); cash != reply->cash.rend(); ++cash) {
        const QString name = QString::fromStdString(cash->name);
        if (!m_CcyCode.contains(name))
            m_CcyCode.insert(name, QString::fromStdString(cash->currency));
        // A second insert would replace the row's pointer in m_ItemMap, and clearCcyItems could
        // then no longer reach the earlier row. In this backward walk the entry met first is the
        // one later in the reply.
        if (m_ItemMap.contains(name)) {
            qWarning().noquote() << "CurrencyTransfer: currency listed twice, the first kept:" << name;
            continue;
        }
        const double value = PlainNumber(QString::fromStdString(cash->value));
        addCcyItem(name, FormatLocaleMoney(value));
        // Each currency gets a row, but only one with a balance can be paid with: a holding of 0
        // is listed and not offered.
        if (value > kMinBalance)
            m_fromCombo->insertItem(0, name);
    }

    if (m_fromCombo->count() > 0) {
        // The first source is selected before the change handlers are connected, so filling the
        // lists sends no rate request. The explicit call below then asks once for the starting
        // pair.
        m_fromCombo->setCurrentIndex(0);
        m_fromConnection = connect(m_fromCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
                                   [this](int index) { changeTransFromCcy(m_fromCombo->itemText(index)); });
        m_toConnection = connect(m_toCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
                                 [this](int index) { changeTransToCcy(m_toCombo->itemText(index)); });
        changeTransFromCcy(m_fromCombo->currentText());
    }
    m_toEdit->setEnabled(m_fromCombo->count() > 0);
    // The warning follows the input field: it appears when no source currency is left and is
    // hidden again by a reply that has one.
    m_Warning->setVisible(!m_toEdit->isEnabled());
}

void CurrencyTransfer::clearCcyItems()
{
    // Disconnected before the combos are cleared, because clearing changes their index and would
    // start rate requests for a list being torn down. On the first call the connections are still
    // empty and this does nothing.
    disconnect(m_fromConnection);
    disconnect(m_toConnection);
    // Cleared while m_ItemMap still holds the rows, since the text change runs toValueChanged,
    // which looks them up.
    m_toEdit->clear();
    m_fromCombo->clear();
    m_toCombo->clear();
    // The pair is gone with the lists, and its rate with it.
    m_Rate = 0;
    m_rateLabel->clear();
    for (CurrencyTransferItem* item : qAsConst(m_ItemMap)) {
        item->hide();
        m_itemLayout->removeWidget(item);
        // Rows are kept for reuse and not deleted; they remain children of m_holding, so they go
        // with the page.
        m_FreeItems.append(item);
    }
    m_ToCcyList.clear();
    m_ItemMap.clear();
}

// The name must not be in m_ItemMap yet. A row taken from m_FreeItems still carries its former
// currency and preview, so each of its texts is set again, and it must be shown because
// clearCcyItems hid it.
void CurrencyTransfer::addCcyItem(const QString& name, const QString& amount)
{
    CurrencyTransferItem* item = m_FreeItems.isEmpty() ? new CurrencyTransferItem(m_holding) : m_FreeItems.takeFirst();
    m_ItemMap.insert(name, item);
    item->setCcyType(name);
    item->setHoldAmount(amount);
    item->setChangeAmount(QString());
    item->setAfterAmount(QStringLiteral("0.00"));
    m_itemLayout->insertWidget(0, item);
    item->show();
}

void CurrencyTransfer::changeTransFromCcy(QString from_ccy)
{
    // The target list is rebuilt quietly; the pair it ends on is asked for once.
    const QString remembered = m_toCombo->currentText();
    {
        const QSignalBlocker quiet(m_toCombo);
        m_toCombo->clear();
        m_toCombo->addItems(m_ToCcyList.value(codeOf(from_ccy)));
        // The target chosen before is kept if the new source offers it too: with B selected, a new
        // list A, B, C stays on B, while A, C falls back to A.
        const int kept = m_toCombo->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive);
        m_toCombo->setCurrentIndex(kept >= 0 ? kept : 0);
    }
    // Called by hand because the blocked signals could not report the new target.
    changeTransToCcy(m_toCombo->currentText());
}

void CurrencyTransfer::prepareTransCcy()
{
    // A press in either list changes nothing by itself: the combo's own change follows.
}

void CurrencyTransfer::changeTransToCcy(QString to_ccy)
{
    // Without a complete pair there is no rate to ask for.
    if (m_fromCombo->count() == 0 || m_toCombo->count() == 0)
        return;
    queryCcyRate(codeOf(m_fromCombo->currentText()), codeOf(to_ccy));
}

void CurrencyTransfer::queryCcyRate(const QString& fromCode, const QString& toCode)
{
    // Until the new pair's rate is known nothing is previewed with the old one.
    m_Rate = 0;
    m_rateLabel->clear();
    // Every row is reset, not just the two selected now, because the previous pair's rows may
    // still show a preview.
    for (CurrencyTransferItem* item : qAsConst(m_ItemMap))
        resetPreview(item);
    // With m_Rate at 0 this sets the amount to pay to 0.00 and disables the button. The typed text
    // is kept, so getCcyRate can preview it again when the rate arrives.
    toValueChanged(m_toEdit->text());

    auto& request = CHttpTradeCenter::GetInstance()->m_component->GetRequest<CReqCcyrateIB>();
    request.token = LoginToken();
    request.from_ccy = fromCode.toStdString();
    request.to_ccy = toCode.toStdString();
    connect(&request, &CHttpRequest::SigResponse, this, &CurrencyTransfer::getCcyRate);
    request.Request();
}

void CurrencyTransfer::getCcyRate(int errorCode, std::string errorMsg)
{
    // Several rate requests may be on their way; only the selected pair's counts.
    if (const auto* request = qobject_cast<const CReqCcyrateIB*>(sender())) {
        if (m_fromCombo->count() == 0 || m_toCombo->count() == 0
            || QString::fromStdString(request->from_ccy) != codeOf(m_fromCombo->currentText())
            || QString::fromStdString(request->to_ccy) != codeOf(m_toCombo->currentText()))
            return;
    }
    if (errorCode != 0) {
        qWarning().noquote() << "Get currency rate info from http server error: " + QString::fromStdString(errorMsg);
        showInvalidRate();
        return;
    }
    const std::shared_ptr<CRspCcyrateIB> reply =
        CHttpTradeCenter::GetInstance()->m_component->GetResponse<CRspCcyrateIB>().lock();
    if (!reply) {
        qWarning() << "Invalid rate exchange pointer ...";
        showInvalidRate();
        return;
    }
    bool ok = false;
    const double rate = PlainNumber(QString::fromStdString(reply->GetRate()), &ok);
    // The rate is a divisor in toValueChanged, so zero, negative and unreadable values count as no
    // rate.
    if (!ok || rate <= 0) {
        showInvalidRate();
        return;
    }
    m_Rate = rate;
    // The rate is how much of the target one unit of the source buys. The label rounds it to four
    // decimals, 7.84567 to 7.8457, while m_Rate keeps the full value for the calculation.
    m_rateLabel->setText(QStringLiteral("[1%1 = %2%3]")
                             .arg(m_fromCombo->currentText(), m_Locale.toString(m_Rate, 'f', 4),
                                  m_toCombo->currentText()));
    // A pair that failed before may be good now.
    m_toEdit->setEnabled(true);
    toValueChanged(m_toEdit->text());
}

void CurrencyTransfer::showInvalidRate()
{
    // Set before the field is cleared, as clearing it may already run toValueChanged.
    m_Rate = 0;
    m_toEdit->clear();
    m_toEdit->setEnabled(false);
    m_rateLabel->setText(QStringLiteral("无效的汇率"));
    // Called explicitly because clearing a field that is already empty emits no textChanged.
    toValueChanged(QString());
}

void CurrencyTransfer::resetPreview(CurrencyTransferItem* item)
{
    item->setChangeAmount(QString());
    item->setAfterAmount(QStringLiteral("0.00"));
}

double CurrencyTransfer::typedAmount() const
{
    return PlainNumber(m_toEdit->text());
}

QString CurrencyTransfer::codeOf(const QString& name) const
{
    // An unknown name gives an empty code.
    return m_CcyCode.value(name);
}

QString CurrencyTransfer::amountText(double amount, double decimalsOf) const
{
    // Two decimals are the rule; a third is shown when FixedText turns decimalsOf down at two
    // places but takes it at three. It is separate from amount so that a sum follows the typed
    // number: a holding of 1000 plus a typed 12.345 is shown with three places.
    const bool third = !CTradeForm::FixedText(decimalsOf, kAmountPlaces - 1)
                       && CTradeForm::FixedText(decimalsOf, kAmountPlaces);
    return m_Locale.toString(amount, 'f', third ? kAmountPlaces : kAmountPlaces - 1);
}

void CurrencyTransfer::toValueChanged(QString value)
{
    // The style sheet can choose the button's look by object name, which is matched when the
    // widget is polished. The name changes below, so the style is taken off here and put on again
    // at the end.
    m_confirmButton->style()->unpolish(m_confirmButton);
    const double amount = PlainNumber(value);
    // Either row can be null: the target need not be a currency the account holds.
    CurrencyTransferItem* source = m_ItemMap.value(m_fromCombo->currentText());
    CurrencyTransferItem* target = m_ItemMap.value(m_toCombo->currentText());
    if (amount > kMinAmount && m_Rate > 0) {
        // The user types what to receive, so the amount to pay is the quotient: 780 at a rate of
        // 7.8 needs 100.
        const QString needed = FormatLocaleMoney(amount / m_Rate);
        m_fromEdit->setText(needed);
        if (source) {
            source->setChangeAmount(QStringLiteral("-%1 = ").arg(needed));
            source->setAfterAmount(
                FormatLocaleMoney(m_Locale.toDouble(source->holdAmount()) - m_Locale.toDouble(needed)));
        }
        if (target) {
            target->setChangeAmount(QStringLiteral("+%1 = ").arg(amountText(amount, amount)));
            target->setAfterAmount(amountText(m_Locale.toDouble(target->holdAmount()) + amount, amount));
        }
        // While a swap is on its way the preview still follows the typing, but a second one cannot
        // be started.
        m_confirmButton->setEnabled(!m_sending);
        m_confirmButton->setObjectName(m_sending ? QStringLiteral("button_confirm")
                                                 : QStringLiteral("button_confirm_enable"));
    } else {
        m_fromEdit->setText(QStringLiteral("0.00"));
        for (CurrencyTransferItem* item : {source, target})
            if (item)
                resetPreview(item);
        m_confirmButton->setEnabled(false);
        m_confirmButton->setObjectName(QStringLiteral("button_confirm"));
    }
    m_confirmButton->style()->polish(m_confirmButton);
}

void CurrencyTransfer::showMsgBox()
{
    if (m_Rate <= 0 || m_sending)
        return;
    const QString from = m_fromCombo->currentText();
    const QString to = m_toCombo->currentText();
    const double amount = typedAmount();
    // The pair, its codes and the amount are fixed at the moment the popup is filled;
    // submitTransCcyOrder sends these values.
    m_shown = Exchange{from, to, codeOf(from), codeOf(to), amount};
    m_Confirm->setBuyText(amountText(amount, amount) + QLatin1Char(' ') + to);
    m_Confirm->setSellText(m_fromEdit->text() + QLatin1Char(' ') + from);
    m_Confirm->setRateText(QStringLiteral("1%1 = %2%3").arg(from, m_Locale.toString(m_Rate, 'f', 4), to));
    const CurrencyTransferItem* source = m_ItemMap.value(from);
    // Both sides are read back from their displayed texts. Paying exactly the holding gives no
    // warning; 100.01 against 100.00 does, and the user may still confirm.
    const bool beyondHolding =
        source && m_Locale.toDouble(m_fromEdit->text()) > m_Locale.toDouble(source->holdAmount());
    // beyondHolding is true only with a source row, so source is not null where it is used here.
    m_Confirm->setTipText(beyondHolding ? source->holdAmount() : QString(), from);
    m_Confirm->show();
    m_Confirm->raise();
}

void CurrencyTransfer::submitTransCcyOrder()
{
    // What the confirmation showed, not what the fields hold by now.
    const std::optional<Exchange> shown = std::exchange(m_shown, std::nullopt);
    if (!shown || m_sending || shown->fromName.isEmpty() || shown->toName.isEmpty() || shown->amount < kMinAmount)
        return;
    auto& request = CHttpTradeCenter::GetInstance()->m_component->GetRequest<CReqSwapIB>();
    request.token = LoginToken();
    request.tradeToken = CGetTradeClientToken::GetInstance()->GetTradeClientToken();
    request.from_ccy = shown->fromCode.toStdString();
    request.to_ccy = shown->toCode.toStdString();
    // The quantity is in the currency to receive, not in the one paid with.
    request.qty = shown->amount;
    connect(&request, &CHttpRequest::SigResponse, this, &CurrencyTransfer::getTransCcyResult);
    // Set before toValueChanged, which reads it to disable the button, and before Request(), so
    // that the reply handler is what clears it.
    m_sending = true;
    toValueChanged(m_toEdit->text());
    request.Request();

    // The event records that an exchange was sent, whatever its result; the text names the target
    // currency first.
    CSerializeDataToJson data;
    data.AddValue("click_text", shown->toName + QStringLiteral("、") + shown->fromName);
    CSensorsDataManager::GetInstance()->AddEvent("currency_exchange", data);
}

void CurrencyTransfer::getTransCcyResult(int nErrorCode, std::string szErrorMsg)
{
    // Cleared ahead of each return below, so a failed exchange can be tried again; toValueChanged
    // then enables the button if the amount and rate still allow it.
    m_sending = false;
    toValueChanged(m_toEdit->text());
    if (nErrorCode != 0) {
        qWarning().noquote() << "Get currency swap  result from http server error: "
                                    + QString::fromStdString(szErrorMsg);
        // kInvalidField gets its own text, telling the user that the amount has too many decimals
        // and that nothing was submitted.
        showTransResult(nErrorCode == CTradeRequest::kInvalidField
                            ? QStringLiteral("兑换金额最多保留三位小数，未提交")
                            : QStringLiteral("货币兑换失败：%1").arg(QString::fromStdString(szErrorMsg)));
        return;
    }
    const std::shared_ptr<CRspSwapIB> reply = CHttpTradeCenter::GetInstance()->m_component->GetResponse<CRspSwapIB>().lock();
    if (!reply) {
        qWarning() << "Invalid swap result pointer ...";
        showTransResult(QStringLiteral("货币兑换失败"));
        return;
    }
    const bool done = reply->Accepted();
    // The back end's own message is preferred; the fixed texts stand in only when it is empty.
    QString text = QString::fromStdString(reply->message);
    if (text.isEmpty())
        text = done ? QStringLiteral("货币兑换成功") : QStringLiteral("货币兑换失败");
    showTransResult(text);
    // Loads the new balances, which also clears the typed amount. After a refusal the fields stay
    // as they are for another try.
    if (done)
        queryCcyExchange();
}

void CurrencyTransfer::showTransResult(const QString& text)
{
    m_TipsLabel->setText(text);
    // The label takes the size of its new text first, because centring uses that size: a 230 px
    // label on an 830 px page starts at x = 300.
    m_TipsLabel->adjustSize();
    m_TipsLabel->move((width() - m_TipsLabel->width()) / 2, (height() - m_TipsLabel->height()) / 2);
    m_TipsLabel->show();
    m_TipsLabel->raise();
    m_tipsTimer->start();
}

void CurrencyTransfer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The popups are top-level windows, so the page's corner is converted to screen coordinates.
    // With a page of 830 x 614 and a confirmation of 371 x 271 the offset is (229, 171); the same
    // place serves the warning.
    const QPoint corner = mapToGlobal(QPoint(0, 0));
    const QPoint place =
        corner + QPoint((width() - m_Confirm->width()) / 2, (height() - m_Confirm->height()) / 2);
    m_Confirm->move(place);
    m_Warning->move(place);
}
