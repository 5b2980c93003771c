#include "CTradeExplainWnd.h"

#include "CScrollArea.h"
#include "CUserMngCenter.h"
#include "NoticeSupport.h"
#include "TradeDefinitions.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>

#include <algorithm>

namespace {

const QString kRule = QStringLiteral("<hr/>");
constexpr int kCaptionGap = 10;

// The paragraph form of the tables, with white space kept: rich text would fold the two
// ideographic spaces of "现　　金：" into one blank, and the captions' widths with them.
QString CaptionParagraph(const QString& caption)
{
    return QStringLiteral("<p style='line-height:22px;margin:0px;white-space:pre-wrap;'>%1</p>").arg(caption);
}

QLabel* MakeLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::RichText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setText(text);
    return label;
}

// Takes the horizontal rule out of an explanation; whether it had one. The tables put the
// rule at the end of the paragraph's text, so the paragraph itself stays whole.
bool TakeRule(QString& text)
{
    const int at = text.lastIndexOf(kRule);
    if (at < 0)
        return false;
    text.remove(at, kRule.size());
    return true;
}

} // namespace

CTradeExplainWnd::CTradeExplainWnd(QWidget* parent)
    : BasePopupWnd(parent, false)
    , m_broker(CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().broker_type)
    , m_inner(new QWidget)
    , m_scrollArea(new CScrollArea(nullptr, QBoxLayout::TopToBottom))
    , m_grid(new QGridLayout(m_inner))
{
    setObjectName(QStringLiteral("tradeExplainWnd"));
    m_grid->setContentsMargins(20, 30, 20, 30);
    m_grid->setHorizontalSpacing(0);
    m_grid->setVerticalSpacing(10);
    m_grid->setSizeConstraint(QLayout::SetFixedSize);
    m_inner->setObjectName(QStringLiteral("explainContent"));
    m_scrollArea->AddWidget(m_inner);
    m_scrollArea->setMouseTracking(true);
    addMidWidget(m_scrollArea);
    setFixedSize(560, 424);
}

CTradeExplainWnd::~CTradeExplainWnd() = default;

void CTradeExplainWnd::FillQuoteTypeExplain()
{
    setTitleWnd(tr("报价类型相关解释"));
    Fill(GetMapValue(QuoteTypeExplainEntries, m_broker), OrderFieldNames,
         GetMapValue(QuoteTypeTipsByBroker, m_broker));
}

void CTradeExplainWnd::FillAssetExplain()
{
    setTitleWnd(tr("资产相关解释"));
    Fill(GetMapValue(AssetExplainEntries, m_broker), AccountFieldNames, GetMapValue(AssetTipsByBroker, m_broker));
}

void CTradeExplainWnd::FillAssetExplainFor(int selector)
{
    setTitleWnd(tr("资产相关解释"));
    Fill(GetMapValue(AssetExplainEntriesBySelector, selector), AccountFieldNames,
         GetMapValue(AssetTipsByBroker, m_broker));
}

void CTradeExplainWnd::execQuoteTypeExplain()
{
    FillQuoteTypeExplain();
    exec();
}

void CTradeExplainWnd::execAssetExplain()
{
    FillAssetExplain();
    exec();
}

int CTradeExplainWnd::execAssetExplainFor(int selector)
{
    FillAssetExplainFor(selector);
    return exec();
}

CTradeExplainWnd* CTradeExplainWnd::OpenQuoteTypeExplain(QWidget* owner)
{
    return Opened(owner, [](CTradeExplainWnd& popup) { popup.FillQuoteTypeExplain(); });
}

CTradeExplainWnd* CTradeExplainWnd::OpenAssetExplain(QWidget* owner)
{
    return Opened(owner, [](CTradeExplainWnd& popup) { popup.FillAssetExplain(); });
}

CTradeExplainWnd* CTradeExplainWnd::OpenAssetExplainFor(QWidget* owner, int selector)
{
    return Opened(owner, [selector](CTradeExplainWnd& popup) { popup.FillAssetExplainFor(selector); });
}

CTradeExplainWnd* CTradeExplainWnd::Opened(QWidget* owner, const std::function<void(CTradeExplainWnd&)>& fill)
{
    auto* popup = new CTradeExplainWnd(owner);
    fill(*popup);
    KestNotice::ShowModal(popup);
    return popup;
}

void CTradeExplainWnd::Fill(const QList<int>& entries, const TradeTextTable& captions, const TradeTextTable* texts)
{
    // A second opening lists the entries once, not twice.
    while (QLayoutItem* item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    qDeleteAll(m_inner->findChildren<QFrame*>(QStringLiteral("horLine"), Qt::FindDirectChildrenOnly));

    // The explanations wrap in what the widest caption leaves of the visible width.
    ensurePolished();
    layout()->activate();
    const QMargins margins = m_grid->contentsMargins();
    const int visible = m_scrollArea->maximumViewportSize().width() - margins.left() - margins.right();

    QList<QLabel*> values;
    int captionWidth = 0;
    int row = 0;
    for (const int entry : entries) {
        QString text = texts ? GetMapValue(*texts, entry) : QString();
        const bool ruled = TakeRule(text);
        QLabel* caption = MakeLabel(QStringLiteral("name"), CaptionParagraph(GetMapValue(captions, entry)), m_inner);
        QLabel* value = MakeLabel(QStringLiteral("value"), text, m_inner);
        value->setWordWrap(true);
        m_grid->addWidget(caption, row, 0);
        m_grid->addWidget(value, row, 1);
        captionWidth = std::max(captionWidth, caption->sizeHint().width());
        values << value;
        ++row;
        if (ruled) {
            auto* line = new QFrame(m_inner);
            line->setObjectName(QStringLiteral("horLine"));
            line->setFrameShape(QFrame::HLine);
            auto* lineRow = new QHBoxLayout;
            lineRow->setContentsMargins(0, 10, 0, 10);
            lineRow->addWidget(line);
            m_grid->addLayout(lineRow, row, 0, 1, 2);
            ++row;
        }
    }
    // The grid keeps no gap between its columns; the caption column carries one, so that the
    // longest caption does not run into its explanation.
    captionWidth += kCaptionGap;
    m_grid->setColumnMinimumWidth(0, captionWidth);
    for (QLabel* value : qAsConst(values))
        value->setFixedWidth(std::max(0, visible - captionWidth));

    m_grid->activate();
    const QSize content = m_inner->sizeHint();
    m_scrollArea->Resize(content.width(), content.height());
}
