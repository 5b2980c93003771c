/*
 * Builds the risk panel once in the constructor and refills its labels from the observer centre's
 * payload for one fixed account kind. The panel registers with the centre when its rows exist,
 * reads the figures back under the same kind in UpdateUI, and unregisters in the destructor. It
 * caches no figure of its own, so the labels themselves hold what was last shown.
 */
#include "CSMSafeGradeInfoWnd.h"

#include "AccountPayloads.h"
#include "AccountTables.h"
#include "AccountValueFormat.h"
#include "CAccountObserverCenter.h"
#include "CTradeExplainWnd.h"
#include "TradeDefinitions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kSTAccount = 3;
constexpr int kRiskFields = 0;

// A note line: a fixed-width lead ("注：" or nothing) before its text.
QHBoxLayout* NoteLine(QWidget* parent, const QString& lead, const QString& text)
{
    // The layout has no parent yet; the addLayout call that receives the returned line takes
    // ownership of it.
    auto* line = new QHBoxLayout;
    QLabel* leadLabel = MakeNamedLabel(parent, "note", lead);
    leadLabel->setFixedWidth(20);
    line->addWidget(leadLabel);
    line->addWidget(MakeNamedLabel(parent, "note", text));
    return line;
}

} // namespace

CSMSafeGradeInfoWnd::CSMSafeGradeInfoWnd(QWidget* parent)
    : QWidget(parent), m_explainBtn(new QPushButton(this)), m_safeBtn(new QPushButton(this))
{
    // A QWidget subclass paints a style sheet's background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    auto* body = new QVBoxLayout(this);
    body->setSpacing(0);
    body->setContentsMargins(0, 20, 0, 20);
    body->setAlignment(Qt::AlignTop);

    auto* gradeRow = new QHBoxLayout;
    gradeRow->setSpacing(0);
    gradeRow->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_explainBtn->setObjectName(QStringLiteral("explain"));
    m_explainBtn->setCursor(Qt::PointingHandCursor);
    m_safeBtn->setObjectName(QStringLiteral("safeBtn"));
    gradeRow->addWidget(m_explainBtn);
    gradeRow->addSpacing(4);
    gradeRow->addWidget(MakeNamedLabel(this, "safeName", QStringLiteral("平仓风险：")));
    gradeRow->addWidget(m_safeBtn);
    body->addLayout(gradeRow);
    body->addSpacing(10);

    auto* usageRow = new QHBoxLayout;
    usageRow->setSpacing(0);
    usageRow->addSpacing(36);
    usageRow->addWidget(MakeNamedLabel(this, "windName", QStringLiteral("风控值：")));
    m_windValue = MakeNamedLabel(this, "windValue");
    usageRow->addWidget(m_windValue);
    body->addLayout(usageRow);

    auto* tipRow = new QHBoxLayout;
    tipRow->addSpacing(15);
    auto* tipColumn = new QVBoxLayout;
    auto* warning = new QHBoxLayout;
    warning->addSpacing(20);
    auto* warningLines = new QVBoxLayout;
    warningLines->setSpacing(0);
    warningLines->addSpacing(15);
    // One sentence cut by hand into two labels; both go into m_tips so that UpdateUI shows and
    // hides them together.
    m_tips << MakeNamedLabel(this, "tip", QStringLiteral("您账户的风控值过高，请注意持仓的股价波动，以防衍生品合约持仓被"))
           << MakeNamedLabel(this, "tip", QStringLiteral("强制平仓。"));
    for (QLabel* tip : qAsConst(m_tips))
        warningLines->addWidget(tip);
    warning->addLayout(warningLines);
    tipColumn->addLayout(warning);
    auto* notes = new QVBoxLayout;
    notes->addLayout(NoteLine(this, QStringLiteral("注："),
                              QStringLiteral("风控值越高，账户被平仓风险越高。若风控值高于100%，账户将可能")));
    // The empty lead still takes its 20 pixels, so the rest of the sentence starts under the first
    // line's text and not under its lead.
    notes->addLayout(NoteLine(this, QString(), QStringLiteral("即刻被平仓。")));
    tipColumn->addLayout(notes);
    tipRow->addLayout(tipColumn);
    body->addLayout(tipRow);

    // Stays after the rows are built: UpdateUI writes to m_windValue, which has no value before
    // that.
    CAccountObserverCenter::GetInstance()->RegisterPanel(kSTAccount, this);
    connect(m_explainBtn, &QPushButton::clicked, this, &CSMSafeGradeInfoWnd::ShowExplanation);
}

CSMSafeGradeInfoWnd::~CSMSafeGradeInfoWnd()
{
    CAccountObserverCenter::GetInstance()->UnregisterPanel(kSTAccount, this);
}

void CSMSafeGradeInfoWnd::ShowExplanation()
{
    CTradeExplainWnd::OpenAssetExplainFor(this, kRiskFields);
}

void CSMSafeGradeInfoWnd::UpdateUI()
{
    // With no payload to read, the panel keeps the figures it last showed.
    const STAccountInfo* info = CAccountObserverCenter::GetInstance()->PayloadOf<STAccountInfo>(kSTAccount);
    if (!info)
        return;
    const int grade = info->riskGrade;
    SetGradeButtonText(m_safeBtn, GetMapValue(SafeGradeNames, grade) + QLatin1Char(' '));
    SetStyleProperty(m_safeBtn, "_safe_grade", QString::number(grade));
    m_windValue->setText(AccountAmountText(info->marginUsage) + QLatin1Char('%'));
    // Grade 0 hides both halves of the warning; grades such as 2 or 3 show them.
    for (QLabel* tip : qAsConst(m_tips))
        tip->setVisible(grade != 0);
}
