/*
 * Lets the user pick the method and quantity of one IPO offer and works out what it costs the
 * account. SetSubscribeInfo loads the offer and the account figures as text; radios, ratio buttons
 * and the combo then lead to UpdateCalculation, which stores rounded amounts, and UpdateDisplay,
 * which puts the stored state on the labels. FillConfirmInfo hands that same state on for
 * confirmation. A required power of "0.00" serves as the mark that nothing is ready to submit, so
 * both the button signal and FillConfirmInfo test it.
 */
#include "CSubscriptionDetailWindow.h"

#include "CClickTracking.h"
#include "CComboBoxItemDelegate.h"
#include "CHttpDataComponent.h"
#include "CHttpTradeCenter.h"
#include "CRspIPOLists.h"
#include "CRspPortfolIO.h"
#include "CUserMngCenter.h"
#include "LocaleNumber.h"
#include "MarketTables.h"
#include "TradeDefinitions.h"
#include "TradeTextTables.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Absorbs the rounding of binary fractions, so that a budget equal to the price on paper still
// counts as enough.
constexpr double kTolerance = 0.000001;
constexpr int kRowHeight = 29;

// A reply or form text as a number: C locale, anything unreadable or infinite counts 0.
double Number(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

QLabel* NewLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFixedHeight(kRowHeight);
    return label;
}

// The new row's layout is handed back through the reference. A vertical margin of 2 leaves 29 - 4
// = 25 pixels inside, the fixed height of the combo.
QWidget* NewRow(QWidget* parent, QHBoxLayout*& layout, int verticalMargin)
{
    auto* row = new QWidget(parent);
    row->setFixedHeight(kRowHeight);
    layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, verticalMargin, 0, verticalMargin);
    layout->setSpacing(5);
    layout->setAlignment(Qt::AlignLeft);
    return row;
}

} // namespace

CSubscriptionDetailWindow::CSubscriptionDetailWindow(QWidget* parent)
    : QWidget(parent), m_delegate(new CComboBoxItemDelegate)
{
    buildLayout();
}

CSubscriptionDetailWindow::~CSubscriptionDetailWindow()
{
    // This body runs before the child widgets are destroyed, and the combo still points to the
    // delegate then. Deferring the deletion to the event loop keeps the delegate alive until the
    // combo is gone.
    m_delegate->deleteLater();
}

void CSubscriptionDetailWindow::buildLayout()
{
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(5);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* upper = new QHBoxLayout;
    upper->setSpacing(5);
    auto* captions = new QVBoxLayout;
    captions->setSpacing(0);
    auto* values = new QVBoxLayout;
    values->setSpacing(0);
    values->setAlignment(Qt::AlignLeft);
    upper->addLayout(captions);
    upper->addLayout(values, 1);
    outer->addLayout(upper);

    captions->addWidget(NewLabel("nameLbe", QStringLiteral("认购账户："), this));
    values->addWidget(m_account = NewLabel("valueLbe", QString(), this));
    captions->addWidget(NewLabel("nameLbe", QStringLiteral("认购股票："), this));
    values->addWidget(m_stock = NewLabel("valueLbe", QString(), this));

    captions->addWidget(NewLabel("nameLbe", QStringLiteral("认购方式："), this));
    QHBoxLayout* methodLayout = nullptr;
    QWidget* methodRow = NewRow(this, methodLayout, 0);
    // Neither radio starts checked, so m_method stays -1 until one is toggled or the display falls
    // back to cash only.
    m_cashRadio = new QRadioButton(GetMapValue(SubscribeMethodText, 0), methodRow);
    m_cashRadio->setObjectName(QStringLiteral("radioBtn"));
    m_financeRadio = new QRadioButton(GetMapValue(SubscribeMethodText, 1), methodRow);
    m_financeRadio->setObjectName(QStringLiteral("radioBtn"));
    auto* methods = new QButtonGroup(methodRow);
    methods->addButton(m_cashRadio);
    methods->addButton(m_financeRadio);
    // Takes the place of the two radios when UpdateDisplay finds that the account or the offer
    // allows cash only.
    m_cashOnly = NewLabel("valueLbe", GetMapValue(SubscribeMethodText, 0), methodRow);
    m_cashOnly->hide();
    methodLayout->addWidget(m_cashRadio);
    methodLayout->addWidget(m_financeRadio);
    methodLayout->addWidget(m_cashOnly);
    values->addWidget(methodRow, 0, Qt::AlignLeft);

    captions->addWidget(NewLabel("nameVolLbe", QStringLiteral("认购数量："), this));
    QHBoxLayout* comboLayout = nullptr;
    QWidget* comboRow = NewRow(this, comboLayout, 2);
    m_combo = new QComboBox(comboRow);
    m_combo->setObjectName(QStringLiteral("combo"));
    m_combo->setFixedSize(185, 25);
    // The widest choice ("5,000股(99,997.98港元)") has to fit the fixed width.
    QFont comboFont = m_combo->font();
    comboFont.setPixelSize(12);
    m_combo->setFont(comboFont);
    m_combo->setPlaceholderText(QStringLiteral("请选择"));
    // Set once: the combo deletes the delegate it replaces.
    m_combo->setItemDelegate(m_delegate);
    comboLayout->addWidget(m_combo);
    values->addWidget(comboRow, 0, Qt::AlignLeft);

    captions->addWidget(NewLabel("nameVolLbe_2", QString(), this));
    QHBoxLayout* buttonLayout = nullptr;
    QWidget* buttonRow = NewRow(this, buttonLayout, 2);
    // The ratios are shares of the buying power, not of the quantity on offer.
    const std::pair<const char*, double> ratios[] = {
        {"1/4", 0.25}, {"1/3", 1.0 / 3.0}, {"1/2", 0.5}, {"满额认购", 1.0}};
    for (const auto& [caption, ratio] : ratios) {
        auto* button = new QPushButton(QString::fromUtf8(caption), buttonRow);
        button->setObjectName(QStringLiteral("btn_percent"));
        button->setCursor(Qt::PointingHandCursor);
        // A structured binding cannot be captured by a lambda in C++17, hence the plain copy.
        const double chosen = ratio;
        connect(button, &QPushButton::clicked, this, [this, chosen] { UpdateCalculation(chosen, kAutoChoice); });
        buttonLayout->addWidget(button);
    }
    values->addWidget(buttonRow, 0, Qt::AlignLeft);

    captions->addWidget(NewLabel("nameVolLbe_2", QStringLiteral("需购买力："), this));
    values->addWidget(m_need = NewLabel("valueLbe", QString(), this));

    QLabel* financedCaption = NewLabel("nameVolLbe_2", QStringLiteral("需 融 资："), this);
    m_financed = NewLabel("valueLbe", QString(), this);
    m_ratioCaption = NewLabel("namePercentLbe", QString(), this);
    QLabel* ratioValue = NewLabel("valueLbe", QString(), this);
    QLabel* interestCaption = NewLabel("namePercentLbe", QStringLiteral("预计融资利息："), this);
    m_interest = NewLabel("valueLbe", QString(), this);
    captions->addWidget(financedCaption);
    values->addWidget(m_financed);
    captions->addWidget(m_ratioCaption);
    values->addWidget(ratioValue);
    captions->addWidget(interestCaption);
    values->addWidget(m_interest);
    // These six widgets are shown and hidden together. ratioValue never gets a text: it only keeps
    // the value column level with the caption that carries the ratio.
    m_financingRows = {financedCaption, m_financed, m_ratioCaption, ratioValue, interestCaption, m_interest};

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("horLine"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line);

    auto* lower = new QHBoxLayout;
    lower->setSpacing(5);
    auto* fundCaptions = new QVBoxLayout;
    fundCaptions->setSpacing(0);
    auto* fundValues = new QVBoxLayout;
    fundValues->setSpacing(0);
    lower->addLayout(fundCaptions);
    lower->addLayout(fundValues, 1);
    outer->addLayout(lower);
    fundCaptions->addWidget(NewLabel("nameLbe", QStringLiteral("可用购买力："), this));
    fundValues->addWidget(m_power = NewLabel("valueLbe", QString(), this));
    fundCaptions->addWidget(NewLabel("nameLbe", QStringLiteral("可用现金："), this));
    fundValues->addWidget(m_cash = NewLabel("valueLbe", QString(), this));

    m_warning = NewLabel("warningLbe", QStringLiteral("*购买力不足，请选择立即入金或卖出持仓以提升购买力"), this);
    m_warning->hide();
    outer->addWidget(m_warning);

    // toggled fires for the radio being switched off too, so only the one switched on sets the
    // method.
    connect(m_cashRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setMethod(0);
    });
    connect(m_financeRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setMethod(1);
    });
    // activated comes only from the user's choice, so the setCurrentIndex calls inside
    // UpdateCalculation do not lead back here. With an explicit index the ratio of 1.0 has no
    // influence.
    connect(m_combo, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { UpdateCalculation(1.0, index); });
}

void CSubscriptionDetailWindow::setMethod(int method)
{
    // Stored first, because UpdateCalculation reads it through effectiveMethod.
    m_method = method;
    UpdateCalculation(1.0, m_combo->currentIndex());
    // UpdateCalculation returns early while no quantity is chosen, so the financing rows would not
    // follow the new method without this call.
    UpdateDisplay();
}

int CSubscriptionDetailWindow::effectiveMethod() const
{
    // A ratio of "60" keeps financing as method 1. With "62.5" or an empty text the result is -1,
    // for which UpdateCalculation leaves all amounts at zero.
    if (m_method != 1)
        return m_method;
    bool whole = false;
    m_financingRatio.trimmed().toInt(&whole, 10);
    return whole ? 1 : -1;
}

void CSubscriptionDetailWindow::SetSubscribeInfo(const std::string& symbol, const std::string& exchange)
{
    // Nothing of an offer shown before stays.
    m_currency.clear();
    m_choices.clear();
    // With the selection emptied and the required power back at "0.00", FillConfirmInfo refuses
    // until a quantity is calculated for the new offer.
    m_selected = SubscribeQtyItem();
    m_requiredPower = m_financingAmount = m_estimatedInterest = QStringLiteral("0.00");
    m_enough = true;
    const UserMngReply::STLoginReply login = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker();
    m_accountText = Text(login.broker_name);
    m_accountType = login.account_type;
    // Margin accounts start with financing. If the radio was not checked yet, this runs
    // setMethod(1) at once; the choices are already empty, so the calculation stops at its index
    // check even if the combo still lists an earlier offer.
    if (m_accountType == "M")
        m_financeRadio->setChecked(true);

    const auto& registry = CHttpTradeCenter::GetInstance()->m_component;
    const std::shared_ptr<CRspPortfolIO> portfolio = registry->GetResponse<CRspPortfolIO>().lock();
    if (!portfolio)
        return;
    m_availablePower = Text(portfolio->avail_pp);
    m_availableCash = Text(portfolio->total_avail_cash);

    const std::shared_ptr<CRspIPOLists> offers = registry->GetResponse<CRspIPOLists>().lock();
    if (!offers)
        return;
    const CRspIPOLists::StElement offer = offers->GetStElement(symbol, exchange);
    m_stockText = QStringLiteral("%1 %2.%3")
                      .arg(Text(offer.name), Text(offer.product_code),
                           ExchangeToMarketSuffix.value(Text(offer.exchange_code)));
    // For other currencies m_currency stays empty and the amounts appear without a unit.
    if (offer.ccy == "HKD")
        m_currency = QStringLiteral("港元");

    QStringList items;
    m_choices.clear();
    // Choices and combo items are filled in the same order, so a combo index is also an index into
    // m_choices.
    for (const CRspIPOLists::StElement::StQty& entry : offer.qty_list) {
        const SubscribeQtyItem choice{Text(entry.qty).trimmed().toInt(), Number(Text(entry.amount))};
        m_choices.push_back(choice);
        items << QStringLiteral("%1股(%2%3)")
                     .arg(FormatLocaleNumber(QString::number(choice.quantity), 0),
                          FormatLocaleMoney(choice.amount), m_currency);
    }
    m_combo->clear();
    m_combo->addItems(items);
    // No quantity is preselected: the combo shows its placeholder and the amounts stay at zero
    // until the user picks one or presses a ratio button.
    m_combo->setCurrentIndex(-1);

    // The figures have to be stored before UpdateDisplay, which decides from the ratio whether
    // financing is offered at all.
    m_financingRatio = Text(offer.max_margin_ratio);
    m_interestRate = Text(offer.interest_rate);
    m_interestDays = Text(offer.interest_day);
    m_charge = Text(offer.charge);
    m_loanCharge = Text(offer.loan_charge);
    m_price = Text(offer.allot_price);
    m_symbol = offer.product_code;
    m_exchange = offer.exchange_code;
    UpdateDisplay();
}

// Example for method 0: with a power of 10,000, a charge of 100, a ratio of 0.5 and choices of
// 1,000, 3,000 and 6,000, the budget is 10,000 * 0.5 - 100 = 4,900. The second choice is taken and
// the required power is 3,000 + 100 = 3,100.
void CSubscriptionDetailWindow::UpdateCalculation(double ratio, int index)
{
    const int count = int(m_choices.size());
    // Nothing changes when the index is negative, lies past the list, or asks for an automatic
    // choice from an empty list. Everything below may therefore index m_choices freely.
    if (index < 0 || (index != kAutoChoice && index >= count) || (index == kAutoChoice && count == 0))
        return;
    if (!std::isfinite(ratio))
        ratio = 0.0;
    const double power = Number(m_availablePower);
    const double charge = Number(m_charge);
    const double loanCharge = Number(m_loanCharge);
    const double financingRatio = Number(m_financingRatio);
    // The part of a choice the account pays itself.
    const auto ownPart = [&](int k, int method) {
        // With a ratio of 60 and an amount of 50,000, the account pays (100 - 60) * 0.01 * 50,000
        // = 20,000 itself and finances 30,000.
        const double amount = m_choices[std::size_t(k)].amount;
        return method == 1 ? (100.0 - financingRatio) * 0.01 * amount : amount;
    };
    const auto choose = [&](double budget, int method) {
        // An explicit index is taken even if it is too dear; the shortage then shows in `enough`.
        if (index != kAutoChoice)
            return index;
        // The search runs from the end, so it finds the largest affordable quantity as long as the
        // list is in rising order.
        for (int k = count - 1; k >= 0; --k)
            if (budget - ownPart(k, method) >= -kTolerance)
                return k;
        // When the budget pays for no choice, the first one is taken and the check against the
        // full buying power decides whether it can be submitted.
        return 0;
    };

    // These values stand when effectiveMethod gives neither 0 nor 1. `enough` stays true then, and
    // it is the zero `need` that keeps the application from being submitted.
    double need = 0.0;
    double financed = 0.0;
    double interest = 0.0;
    bool enough = true;
    SubscribeQtyItem selected;
    const int method = effectiveMethod();
    if (method == 0) {
        const int k = choose(power * ratio - charge, 0);
        m_combo->setCurrentIndex(k);
        selected = m_choices[std::size_t(k)];
        need = selected.amount + charge;
        // Measured against the whole buying power, not the share a ratio button asked for. The
        // charge is taken off before the comparison, in step with `need`.
        enough = (power - charge) - selected.amount >= -kTolerance;
    } else if (method == 1) {
        // Financing adds the loan charge to the costs, and each choice is weighed by the account's
        // own part only, so the same budget reaches larger quantities.
        const int k = choose(power * ratio - charge - loanCharge, 1);
        m_combo->setCurrentIndex(k);
        selected = m_choices[std::size_t(k)];
        const double own = ownPart(k, 1);
        need = own + charge + loanCharge;
        financed = selected.amount - own;
        // Simple interest on the financed part over a 365-day year. For 30,000 financed at 3.65
        // percent over 10 days: 10 * (0.0365 * 30,000) / 365 = 30.
        interest = Number(m_interestDays) * (Number(m_interestRate) * 0.01 * (financingRatio * 0.01 * selected.amount))
                   / 365.0;
        enough = (power - charge - loanCharge) - own >= -kTolerance;
    }
    // Kept as rounded text, because UpdateDisplay and FillConfirmInfo compare m_requiredPower with
    // the text "0.00".
    m_requiredPower = RoundedNumberText(need, 2);
    m_financingAmount = RoundedNumberText(financed, 2);
    m_estimatedInterest = RoundedNumberText(interest, 2);
    m_selected = selected;
    m_enough = enough;
    UpdateDisplay();
}

void CSubscriptionDetailWindow::UpdateDisplay()
{
    const auto money = [this](const QString& text) { return FormatLocaleNumber(text, 2) + m_currency; };
    m_account->setText(m_accountText);
    m_stock->setText(m_stockText);
    m_need->setText(money(m_requiredPower));

    // Type "C" accounts pay cash only, and type "M" accounts do so when the offer's ratio is the
    // text "0".
    const bool cashOnly = m_accountType == "C" || (m_accountType == "M" && m_financingRatio == QLatin1String("0"));
    // This changes the method itself, not just the view, so a later calculation and
    // FillConfirmInfo use cash as well.
    if (cashOnly)
        m_method = 0;
    m_cashRadio->setVisible(!cashOnly);
    m_financeRadio->setVisible(!cashOnly);
    m_cashOnly->setVisible(cashOnly);

    // While no method is chosen (-1), neither branch runs and the financing rows keep their
    // visibility.
    if (m_method == 1) {
        for (QWidget* widget : qAsConst(m_financingRows))
            widget->show();
        m_financed->setText(money(m_financingAmount));
        m_ratioCaption->setText(QStringLiteral("(融资比例%1%)").arg(m_financingRatio));
        m_interest->setText(money(m_estimatedInterest));
    } else if (m_method == 0) {
        for (QWidget* widget : qAsConst(m_financingRows))
            widget->hide();
    }
    m_power->setText(money(m_availablePower));
    m_cash->setText(money(m_availableCash));
    m_warning->setVisible(!m_enough);
    // The same condition guards FillConfirmInfo, so the two have to be changed together.
    emit SigEnableSureBtn(m_enough && m_requiredPower != QLatin1String("0.00"));
    // The financing rows and the warning may have appeared or gone, which changes the height the
    // form needs.
    emit SigResize();
}

bool CSubscriptionDetailWindow::FillConfirmInfo(SubscribeConfirmInfo& info)
{
    // On refusal `info` is left untouched and no click event is sent.
    if (!m_enough || m_requiredPower == QLatin1String("0.00"))
        return false;
    info.method = m_method;
    // The confirmation sends this text as the loan ratio, so cash states "0" even if the offer
    // allows financing.
    if (m_method == 0)
        info.loanRatio = QStringLiteral("0");
    else if (m_method == 1)
        info.loanRatio = m_financingRatio;
    info.price = m_price;
    info.quantity = QString::number(m_selected.quantity, 10);
    info.amount = RoundedNumberText(m_selected.amount, 2);
    info.requiredPower = m_requiredPower;
    info.financingAmount = m_financingAmount;
    info.estimatedInterest = m_estimatedInterest;
    info.currency = m_currency;
    info.symbol = m_symbol;
    info.exchange = m_exchange;
    // Each successful call reports one click, so this is not a plain getter: filling the info
    // twice would count twice.
    CClickTracking::GetInstance()->SendEvent(5, {{QStringLiteral("contract"), Text(m_symbol)},
                                                 {QStringLiteral("click_name"), QStringLiteral("认购操作")},
                                                 {QStringLiteral("click_module"), GetMapValue(SubscribeMethodText, m_method)},
                                                 {QStringLiteral("click_num"), info.quantity}});
    return true;
}
