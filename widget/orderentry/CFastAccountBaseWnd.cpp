/*
 * Shows account captions and values in a grid of two rows. The first row comes from the login
 * record, at construction and again on each UpdateUI. The second stays hidden until the account
 * observer holds a payload with a risk grade that applies to the account. The strip is registered
 * under m_kind for its whole life, and a change of colour mode also runs UpdateUI.
 */
#include "CFastAccountBaseWnd.h"

#include "AccountPayloads.h"
#include "CAccountObserverCenter.h"
#include "CBaseAccountObserver.h"
#include "CGlobalVar.h"
#include "CUserMngCenter.h"
#include "LocaleNumber.h"
#include "TradeDefinitions.h"
#include "TradeTextTables.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <optional>

namespace {

// The grade of whichever payload the observer keeps.
std::optional<int> GradeOf(const CBaseAccountObserver& observer)
{
    // The payload types are tried in turn and the first match answers. Having no payload gives
    // nullopt, which the caller can tell from a real grade of 0.
    if (const auto* info = observer.PayloadAs<AccountInfo>())
        return info->riskGrade;
    if (const auto* info = observer.PayloadAs<IBAccountInfo>())
        return info->riskGrade;
    if (const auto* info = observer.PayloadAs<STAccountInfo>())
        return info->riskGrade;
    return std::nullopt;
}

} // namespace

CFastAccountBaseWnd::CFastAccountBaseWnd(QWidget* parent)
    : QWidget(parent)
    , m_kind(CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().broker_type)
{
    setObjectName(QStringLiteral("CFastAccountBaseWnd"));
    setWindowTitle(QStringLiteral("Form"));
    resize(400, 300);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(5);
    grid->setContentsMargins(10, 10, 10, 10);

    // The boxes keep their form names; their labels are "name" and "value" for the style sheet.
    auto cell = [&](int row, int column, const char* box, const char* caption, QWidget* value) {
        // The box starts without a parent and is adopted by the grid. The caption label is
        // returned so that the caller can hide it along with its value.
        auto* layout = new QHBoxLayout;
        layout->setObjectName(QLatin1String(box));
        layout->setSpacing(5);
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        label->setObjectName(QStringLiteral("name"));
        layout->addWidget(label);
        layout->addWidget(value);
        // Left alignment keeps each box at its own width instead of stretching it across the grid
        // cell.
        grid->addLayout(layout, row, column, Qt::AlignLeft);
        return label;
    };
    auto valueLabel = [this] {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("value"));
        label->setTextFormat(Qt::PlainText);
        return label;
    };
    m_name = valueLabel();
    m_type = valueLabel();
    m_num = valueLabel();
    m_wind = valueLabel();
    m_safe = new QPushButton(this);
    m_safe->setObjectName(QStringLiteral("AccountSafeBtn"));
    m_safe->setFlat(true);
    cell(0, 0, "nameLayout", "交易账户：", m_name);
    cell(0, 1, "typeLayout", "账户类型：", m_type);
    cell(0, 2, "numLayout", "交易账号：", m_num);
    m_safeName = cell(1, 0, "safeLayout", "平仓风险：", m_safe);
    m_windName = cell(1, 1, "windLayout", "风险值：", m_wind);
    // The casts give the list one element type, which a mix of QLabel and QPushButton pointers
    // would not have. Hidden widgets take no room in the layout.
    for (QWidget* hidden : {static_cast<QWidget*>(m_safeName), static_cast<QWidget*>(m_safe),
                            static_cast<QWidget*>(m_windName), static_cast<QWidget*>(m_wind)})
        hidden->hide();

    CAccountObserverCenter* center = CAccountObserverCenter::GetInstance();
    center->RegisterPanel(m_kind, this);
    // May be null at this point; UpdateUI looks the observer up again.
    m_observer = center->GetObserver(m_kind);
    connect(CGlobalVar::GetInstance(), &CGlobalVar::changeColorMode, this, &CFastAccountBaseWnd::UpdateUI);
    // Only the login texts are filled here, so the risk boxes wait for the first UpdateUI.
    ShowLoginTexts();
}

CFastAccountBaseWnd::~CFastAccountBaseWnd()
{
    // Uses the kind stored at construction, so the removal matches the registration even if the
    // current broker has changed since.
    CAccountObserverCenter::GetInstance()->UnregisterPanel(m_kind, this);
}

void CFastAccountBaseWnd::ShowLoginTexts()
{
    const auto& login = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker();
    m_name->setText(QString::fromStdString(login.broker_name));
    m_num->setText(QString::fromStdString(login.trade_account));
    // Only "M" picks entry 1; any other type, an empty one included, picks entry 0.
    m_type->setText(GetMapValue(AccountTypeNames, login.account_type == "M" ? 1 : 0));
}

void CFastAccountBaseWnd::UpdateUI()
{
    ShowLoginTexts();
    // The observer of the kind may have come after the strip.
    if (!m_observer)
        m_observer = CAccountObserverCenter::GetInstance()->GetObserver(m_kind);
    // The QPointer turns null when its observer is deleted, so the lookup above also finds a
    // successor. Without one, the risk boxes stay as they are.
    if (!m_observer)
        return;
    const std::optional<int> grade = GradeOf(*m_observer);
    if (!grade)
        return;
    // Kind 3 shows its grade whatever the account type is, and it alone shows the risk value.
    if (m_kind == 3) {
        ShowGrade(*grade);
        const auto* info = m_observer->PayloadAs<STAccountInfo>();
        m_windName->show();
        m_wind->show();
        // Only %1 is replaced and the last percent sign stays, so a formatted 35.20 reads 35.20%.
        // A payload of another type passes an empty string to the formatter.
        m_wind->setText(QStringLiteral("%1%").arg(FormatLocaleNumber(info ? info->marginUsage : QString(), 2)));
        return;
    }
    // For the other kinds the grade appears only on a margin account.
    if (CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().account_type == "M")
        ShowGrade(*grade);
}

void CFastAccountBaseWnd::ShowGrade(int grade)
{
    m_safeGrade = grade;
    m_safeName->show();
    m_safe->show();
    m_safe->setText(GetMapValue(RiskLevelNames, grade));
    // Stored as text, so grade 2 matches a style selector that compares with "2". It must be set
    // before the polish below.
    m_safe->setProperty("_safe_grade", QString::number(grade));
    // Style-sheet rules on the property apply only after a new polish.
    m_safe->style()->unpolish(m_safe);
    m_safe->style()->polish(m_safe);
    m_safe->setToolTip(GetMapValue(RiskTipsST, grade));
}
