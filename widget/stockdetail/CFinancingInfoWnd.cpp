/*
 * Shows what financing the broker account offers for an instrument, in a one-row strip that hides
 * when it has nothing to show. The constructor reads the account kind once and creates the items
 * up front; later work only rearranges, relabels, shows or hides them. SetStockDetail drives a
 * refresh: it stores the instrument type, rebuilds the row, copies the detail into members and
 * then runs the update routine registered for the account kind. That order matters, because the
 * row depends on the type and the update routines read the copied members.
 */
#include "CFinancingInfoWnd.h"

#include "CClickTracking.h"
#include "CFinanceItem.h"
#include "CToolTipCenter.h"
#include "CUserMngCenter.h"
#include "FinancingMobileQrCode.h"
#include "QuoteShowInfo.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVariant>

namespace {

// The line height is filled in first and the text last, so percent signs in the text are not read
// as placeholders.
QString Wrapped(const QString& text)
{
    return QStringLiteral("<p style='line-height:%1px;margin:0px;'>%2</p>").arg(18).arg(text);
}

QString Heading(const QString& text)
{
    return QStringLiteral("<p style='font-size:14px;margin:0px 0px 5px 0px;'>%1</p>").arg(text);
}

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// Built on the first call and then reused; the reference stays valid because the string is static.
const QString& ShortNote()
{
    static const QString note =
        Wrapped(QStringLiteral("该股票支持做空<br/>注：剩余做空的股票数量持续变化，是否能借到该股票以实际成交结果为准。"));
    return note;
}

const QString& FinanceNote()
{
    static const QString note = Wrapped(QStringLiteral(
        "什么是融资交易？<br/>融资交易，也叫孖展(Margin)，是指客户将账户内的证券抵押给证券公司，向证券公司借入更多的资金来买入股票的行为。"
        "融资交易起到放大交易杠杆的作用，因此建议使用融资交易的客户需要有较强风险承受能力。"));
    return note;
}

struct ItemText
{
    CFinancingInfoWnd::ItemId id;
    const char* titleName;
    const char* title;
    const char* descName;
    const char* desc;
};

// Initial texts only. The "%1" marks are still raw here and are replaced by SetFinanceTexts or
// UpdateStAccount before the item is shown. In "%1%" the last sign is literal, so a rate of 70
// reads "70%".
const ItemText kItems[] = {
    {CFinancingInfoWnd::Item_Short, "short", "做空", "desc", "该股票支持做空"},
    {CFinancingInfoWnd::Item_Finance, "finance", "融资%1倍", "desc", "该证券支持%1倍融资杠杆"},
    {CFinancingInfoWnd::Item_Pledge, "CFD", "抵押率", "CFD", "%1%"},
    {CFinancingInfoWnd::Item_Cfd, "CFD", "差价合约", "CFD", "%1倍"},
    {CFinancingInfoWnd::Item_Leverage, "leverage", "支持杠杆", "desc", ""},
};

} // namespace

CFinancingInfoWnd::CFinancingInfoWnd(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
    , m_apply(new QPushButton(this))
    , m_accountKind(int(CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().broker_type))
{
    m_layout->setAlignment(Qt::AlignLeft);
    m_layout->setContentsMargins(10, 4, 0, 4);
    m_apply->setObjectName(QStringLiteral("apply"));
    m_apply->setCursor(Qt::PointingHandCursor);
    m_apply->hide();
    for (const ItemText& text : kItems) {
        auto* item = new CFinanceItem(this);
        item->TitleButton()->setObjectName(QLatin1String(text.titleName));
        item->TitleButton()->setText(QString::fromUtf8(text.title));
        item->DescButton()->setObjectName(QLatin1String(text.descName));
        item->DescButton()->setText(QString::fromUtf8(text.desc));
        m_items.insert(text.id, item);
    }
    // Title and description of these two items share the object name "CFD", so this property is
    // what tells the left half from the right, for instance in a style sheet selector.
    for (ItemId id : {Item_Pledge, Item_Cfd}) {
        m_items[id]->TitleButton()->setProperty("_position", QStringLiteral("left"));
        m_items[id]->DescButton()->setProperty("_position", QStringLiteral("right"));
    }
    m_items[Item_Short]->TitleButton()->setToolTip(ShortNote());
    m_items[Item_Finance]->TitleButton()->setToolTip(FinanceNote());
    m_items[Item_Leverage]->DescButton()->hide();

    // Keyed by account kind; kinds 0 and 1 share one routine. A kind without an entry gets no
    // update in SetStockDetail, and its row in BuildRow is empty as well.
    m_updates.insert(0, [this] { UpdateCashAccount(); });
    m_updates.insert(1, [this] { UpdateCashAccount(); });
    m_updates.insert(2, [this] { UpdateIbAccount(); });
    m_updates.insert(3, [this] { UpdateStAccount(); });

    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    BuildRow();
    hide();
    connect(m_apply, &QPushButton::clicked, this, &CFinancingInfoWnd::SltApplyFinancing);
}

CFinancingInfoWnd::~CFinancingInfoWnd() = default;

// Gives null for an id that has no item.
CFinanceItem* CFinancingInfoWnd::Item(ItemId id) const
{
    return m_items.value(id);
}

// An unknown future type gives an empty string, which then simply drops out of the texts that use
// it.
QString CFinancingInfoWnd::FuturesName(const QString& futureType)
{
    static const QMap<QString, QString> names = {
        {QStringLiteral("HSI"), QStringLiteral("恒生指数")},
        {QStringLiteral("MHI"), QStringLiteral("小型恒生指数")},
        {QStringLiteral("GC"), QStringLiteral("COMEX黄金")},
        {QStringLiteral("SI"), QStringLiteral("COMEX白银")},
    };
    return names.value(futureType);
}

void CFinancingInfoWnd::EnableTooltip(QWidget* widget)
{
    widget->setCursor(Qt::PointingHandCursor);
    CToolTipCenter::GetInstance()->RegisterWidget(0, widget);
}

// Puts the items for the account kind, and for kind 3 also the instrument type, into the layout.
// It runs again for each detail because the type may have changed; visibility of the items it
// keeps is left to the update routines.
void CFinancingInfoWnd::BuildRow()
{
    // Deleting a layout item does not delete its widget, which is still a child of the strip and
    // can be added again below. The loop ends when takeAt() returns null.
    while (QLayoutItem* taken = m_layout->takeAt(0))
        delete taken;
    QList<QWidget*> row;
    switch (m_accountKind) {
    case 0:
    case 1:
        EnableTooltip(m_items[Item_Finance]->TitleButton());
        row = {m_items[Item_Finance], m_apply};
        m_layout->setSpacing(2);
        break;
    case 2:
        EnableTooltip(m_items[Item_Short]->TitleButton());
        EnableTooltip(m_items[Item_Finance]->TitleButton());
        row = {m_items[Item_Short], m_items[Item_Finance]};
        m_layout->setSpacing(2);
        break;
    case 3:
        if (m_type == 7) {
            EnableTooltip(m_items[Item_Leverage]->TitleButton());
            row = {m_items[Item_Leverage]};
        } else {
            // For these two the tip belongs to the whole item, matching UpdateStAccount, which
            // sets the tooltip text on the item and not on its title button.
            EnableTooltip(m_items[Item_Pledge]);
            EnableTooltip(m_items[Item_Cfd]);
            m_items[Item_Pledge]->TitleButton()->setText(QStringLiteral("抵押率"));
            m_items[Item_Cfd]->TitleButton()->setText(QStringLiteral("差价合约"));
            m_items[Item_Cfd]->HelpButton()->show();
            row = {m_items[Item_Pledge], m_items[Item_Cfd]};
            m_layout->setSpacing(10);
        }
        break;
    default: break;
    }
    // What the row no longer holds must not linger in the strip.
    for (CFinanceItem* item : qAsConst(m_items)) {
        if (!row.contains(item))
            item->hide();
    }
    for (QWidget* widget : qAsConst(row))
        m_layout->addWidget(widget);
}

// A null detail leaves the strip as it was. Otherwise the members are refreshed first and the
// routine for the account kind turns them into texts and visibility.
void CFinancingInfoWnd::SetStockDetail(const CStockShowInfo* info, int instrumentType)
{
    if (!info)
        return;
    m_type = instrumentType;
    BuildRow();
    const CRspStockDetail::StStockDetail& detail = info->m_detail;
    m_loanRate = QString::fromStdString(detail.loan_rate);
    // A multiple of 1 adds no borrowing, so "1" counts as unsupported, like an empty rate; "2.5"
    // counts as supported. The comparison is on the text, not on a number.
    m_financeSupported = !m_loanRate.isEmpty() && m_loanRate != QLatin1String("1");
    // Short selling is offered for account kind 2 only, and only if the detail names an available
    // amount.
    m_shortSupported = m_accountKind == 2 && !detail.going_short.available.empty();
    // These members are read by UpdateStAccount alone, so for other account kinds they are not
    // filled.
    if (m_accountKind == 3) {
        // Flags arrive as text: "1" means yes, and anything else, an empty string included, means
        // no.
        m_pledgeSupported = detail.mortgage.is_mortgage == "1";
        m_pledgeRate = Text(detail.mortgage.rate);
        m_cfdLeverage = Text(detail.cfd_info.leverage_ratio);
        m_cfdShort = detail.cfd_info.enable_empty == "1" ? QStringLiteral("是") : QStringLiteral("否");
        m_cfdShortRate = Text(detail.cfd_info.empty_rate);
        m_futuresName = FuturesName(QString::fromStdString(detail.future_type));
        // The detail names one leverage figure: the contract's leverage ratio.
        m_leverage = Text(detail.cfd_info.leverage_ratio);
        m_leverageKnown = !m_leverage.isEmpty();
        m_initialMargin = Text(detail.basic_deposit.initial);
        m_maintenanceMargin = Text(detail.basic_deposit.maintenance);
        m_marginCurrency = Text(detail.basic_deposit.ccy);
        m_initialMarginHkd = Text(detail.transfer_deposit.initial);
        m_maintenanceMarginHkd = Text(detail.transfer_deposit.maintenance);
    }
    // Read anew for each detail, unlike the account kind, which stays as the constructor found it.
    m_applyAllowed = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().account_type == "C";
    const auto update = m_updates.constFind(m_accountKind);
    if (update != m_updates.constEnd())
        (*update)();
}

// Starts from the full template each time, since an earlier setText has already replaced the
// placeholder in the button. A loan rate of "2.5" gives "融资2.5倍".
void CFinancingInfoWnd::SetFinanceTexts()
{
    CFinanceItem* item = m_items[Item_Finance];
    item->TitleButton()->setText(QStringLiteral("融资%1倍").arg(m_loanRate));
    item->DescButton()->setText(QStringLiteral("该证券支持%1倍融资杠杆").arg(m_loanRate));
}

// The strip is shown only if financing is supported. The apply button is hidden first, so it
// cannot stay behind from the previous instrument, and comes back only for account type "C".
void CFinancingInfoWnd::UpdateCashAccount()
{
    m_apply->hide();
    show();
    if (!m_financeSupported) {
        hide();
        return;
    }
    SetFinanceTexts();
    m_items[Item_Finance]->show();
    m_apply->setVisible(m_applyAllowed);
}

// Covers the four combinations of short selling and financing: neither hides the strip, one shows
// its item alone, and both show the two items with the short description left out.
void CFinancingInfoWnd::UpdateIbAccount()
{
    show();
    SetFinanceTexts();
    CFinanceItem* shortItem = m_items[Item_Short];
    CFinanceItem* finance = m_items[Item_Finance];
    // Undoes the hidden description of the "both" case. Without it, going from an instrument with
    // both to one with short selling only would show the title without its description.
    shortItem->TitleButton()->show();
    shortItem->DescButton()->show();
    if (!m_financeSupported && !m_shortSupported) {
        hide();
    } else if (!m_shortSupported) {
        finance->show();
        shortItem->hide();
    } else if (!m_financeSupported) {
        finance->hide();
        shortItem->show();
    } else {
        finance->show();
        shortItem->show();
        shortItem->DescButton()->hide();
    }
}

// Starts with the three items hidden and then shows what applies. Type 7 uses the leverage item,
// and other types use the pledge item.
void CFinancingInfoWnd::UpdateStAccount()
{
    show();
    for (ItemId id : {Item_Pledge, Item_Cfd, Item_Leverage})
        m_items[id]->hide();
    if (m_type != 7) {
        CFinanceItem* pledge = m_items[Item_Pledge];
        // The button gets the raw rate, while the tooltip below gets it escaped, because the
        // tooltip is rich text and would read server characters as markup.
        pledge->DescButton()->setText(QStringLiteral("%1%").arg(m_pledgeRate));
        pledge->setToolTip(Heading(QStringLiteral("该证券支持抵押"))
                           + Wrapped(QStringLiteral("抵押率：%1%<br/>如果您同时还交易保证金产品，则可将一定比例的股票作为保证金抵押品，"
                                                    "增强您的购买力。抵押率表示您可将股票市值作为抵押的比例。")
                                         .arg(m_pledgeRate.toHtmlEscaped())));
        CFinanceItem* cfd = m_items[Item_Cfd];
        cfd->DescButton()->setText(QStringLiteral("%1倍").arg(m_cfdLeverage));
        QString cfdNote = Heading(QStringLiteral("支持差价合约交易"))
                          + Wrapped(QStringLiteral("差价合约杠杆：%1倍<br/>差价合约是否可做空：%2").arg(m_cfdLeverage.toHtmlEscaped(), m_cfdShort));
        if (m_cfdShort == QStringLiteral("是"))
            cfdNote += Wrapped(QStringLiteral("做空费率：%1%").arg(m_cfdShortRate.toHtmlEscaped()));
        cfd->setToolTip(cfdNote);
        // The CFD item is prepared but never offered: no detail marks a stock as one.
        const bool cfdOffered = false;
        if (!m_pledgeSupported && !cfdOffered) {
            hide();
        } else {
            pledge->setVisible(m_pledgeSupported);
            cfd->setVisible(cfdOffered);
        }
        return;
    }
    // Without a leverage figure the note would have no headline number, so the strip is hidden.
    if (!m_leverageKnown) {
        hide();
        return;
    }
    // Server texts go into the rich-text note escaped.
    const QString currency = m_marginCurrency.toHtmlEscaped();
    const QString initial = m_initialMargin.toHtmlEscaped();
    // Compared before escaping, against the exact currency text. For Hong Kong dollars the
    // approximate conversion would repeat the amount, so it is left empty. For another currency,
    // an initial margin of 1000 美元 with a converted 7800 reads "1000美元/手(约7800港元/手)"; the
    // converted figure comes from the detail and is not calculated here.
    const bool hkd = m_marginCurrency == QStringLiteral("港元");
    const QString initialHkd = hkd ? QString() : QStringLiteral("(约%1港元/手)").arg(m_initialMarginHkd.toHtmlEscaped());
    const QString maintenanceHkd =
        hkd ? QString() : QStringLiteral("(约%1港元/手)").arg(m_maintenanceMarginHkd.toHtmlEscaped());
    // Two passes of arg() would read a "%10" inside a server text as a placeholder, so the
    // note is built from parts of at most nine placeholders each.
    const QString paragraph = QStringLiteral("<p style='line-height:18px;margin:0px 0px 5px 0px;'>%1</p>");
    // Every arg() is applied to its own literal before the pieces are joined with +, so no piece
    // sees another's text. The futures name goes in unescaped because it comes from the fixed
    // table in FuturesName. The quotient in the example is written out, not computed: an initial
    // margin of 5000 gives "100000/5000".
    const QString note =
        QStringLiteral("<p style='font-size:14px;font-weight:bold;margin:0px 0px 5px 0px;'>当前杠杆约为<span "
                       "style='font-size:16px;font-weight:bold;color:#D6A502;'>%1</span>倍</p>")
            .arg(m_leverage.toHtmlEscaped())
        + paragraph.arg(QStringLiteral("%1采用一手合约收取固定保证金数额的交易方式。按照「初始保证金要求」数额判断是否可下单，"
                                       "下单成功后按照「维持保证金要求」数额进行占用。")
                            .arg(m_futuresName))
        + paragraph.arg(QStringLiteral("初始保证金要求：%1%2/手%3").arg(initial, currency, initialHkd))
        + paragraph.arg(QStringLiteral("维持保证金要求：%1%2/手%3")
                            .arg(m_maintenanceMargin.toHtmlEscaped(), currency, maintenanceHkd))
        + paragraph.arg(QStringLiteral("示例：一手%1合约价值10万%2，杠杆倍数=100000/%3。").arg(m_futuresName, currency, initial));
    CFinanceItem* leverage = m_items[Item_Leverage];
    leverage->setToolTip(note);
    // Needed because the loop at the top of this method hid the item.
    leverage->show();
}

// The click is recorded before the popup opens, because exec() blocks until it is closed and the
// event would otherwise be sent only then.
void CFinancingInfoWnd::SltApplyFinancing()
{
    CClickTracking::GetInstance()->SendContractClick({{QStringLiteral("click_module"), QStringLiteral("申请融资")}});
    FinancingMobileQrCode popup;
    popup.exec();
}
