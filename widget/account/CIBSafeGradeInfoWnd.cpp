/*
 * Builds the IB risk panel in code and refreshes it from the IB account's payload. setupUi has to
 * run first in the constructor, because the connection to explainBtn uses a pointer it sets. The
 * panel is registered with the observer center from construction to destruction, and UpdateUI
 * turns the payload's grade and two risk values into texts, style properties and the visibility of
 * the tips.
 */
#include "CIBSafeGradeInfoWnd.h"

#include "AccountPayloads.h"
#include "AccountTables.h"
#include "AccountValueFormat.h"
#include "CAccountObserverCenter.h"
#include "CUrlCfg.h"
#include "CWebLink.h"
#include "TradeDefinitions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kIBAccount = 2;
// Half-width of the band around zero that counts as zero, so that a rounding remainder does not
// mark the overnight value as negative.
constexpr double kZeroBand = 0.000001;

// The row has no parent yet; the addLayout call in setupUi hands it to its column.
QHBoxLayout* MakeRow(const char* name)
{
    auto* row = new QHBoxLayout;
    row->setObjectName(QLatin1String(name));
    row->setSpacing(0);
    return row;
}

QVBoxLayout* MakeColumn(const char* name, int spacing)
{
    auto* column = new QVBoxLayout;
    column->setObjectName(QLatin1String(name));
    column->setSpacing(spacing);
    return column;
}

} // namespace

void Ui::CIBSafeGradeInfoWnd::setupUi(QWidget* form)
{
    // A name the caller has already given to the form is kept, so style rules bound to that name
    // go on matching.
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("CIBSafeGradeInfoWnd"));
    form->resize(400, 300);
    form->setWindowTitle(QStringLiteral("Form"));
    verLayoutMain = new QVBoxLayout(form);
    verLayoutMain->setObjectName(QStringLiteral("verLayoutMain"));
    verLayoutMain->setSpacing(15);
    verLayoutMain->setContentsMargins(0, 20, 0, 20);

    verLayout_1 = MakeColumn("verLayout_1", 5);
    horLayout_1 = MakeRow("horLayout_1");
    horLayout_1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    nameLbe_1 = MakeNamedLabel(form, "safeName", QStringLiteral("平仓风险："));
    safeBtn = new QPushButton(form);
    safeBtn->setObjectName(QStringLiteral("safeBtn"));
    explainBtn = new QPushButton(form);
    explainBtn->setObjectName(QStringLiteral("explain"));
    explainBtn->setCursor(Qt::PointingHandCursor);
    horLayout_1->addWidget(nameLbe_1);
    horLayout_1->addWidget(safeBtn);
    horLayout_1->addWidget(explainBtn);
    horLayout_2 = MakeRow("horLayout_2");
    nameLbe_2 = MakeNamedLabel(form, "windName", QStringLiteral("日内风控值："));
    valueLbe_2 = MakeNamedLabel(form, "dayValue");
    horLayout_2->addWidget(nameLbe_2);
    horLayout_2->addWidget(valueLbe_2);
    horLayout_3 = MakeRow("horLayout_3");
    nameLbe_3 = MakeNamedLabel(form, "windName", QStringLiteral("隔夜风控值："));
    valueLbe_3 = MakeNamedLabel(form, "nightValue");
    horLayout_3->addWidget(nameLbe_3);
    horLayout_3->addWidget(valueLbe_3);
    verLayout_1->addLayout(horLayout_1);
    verLayout_1->addLayout(horLayout_2);
    verLayout_1->addLayout(horLayout_3);

    verLayout_4 = MakeColumn("verLayout_4", 0);
    tipLbe_1 = MakeNamedLabel(form, "tip");
    tipLbe_1->setTextFormat(Qt::RichText); // the grade's tip is our own paragraph markup
    tipLbe_2 = MakeNamedLabel(form, "note");
    // It carries the server's amount and currency texts.
    tipLbe_2->setTextFormat(Qt::PlainText);
    verLayout_4->addWidget(tipLbe_1);
    verLayout_4->addWidget(tipLbe_2);

    verLayout_5 = MakeColumn("verLayout_5", 0);
    noteLbe_1 = MakeNamedLabel(form, "note", QStringLiteral("注意：日内风控值数值越小，账户被平仓风险越高。"));
    noteLbe_2 = MakeNamedLabel(form, "note",
                          QStringLiteral("　　　若隔夜风控值在美东时间15:50-17:20小于0，账户随时可能被平仓。"));
    verLayout_5->addWidget(noteLbe_1);
    verLayout_5->addWidget(noteLbe_2);

    // These calls complete the ownership chain: the main layout belongs to the form, and the three
    // columns with their rows now belong to the main layout.
    verLayoutMain->addLayout(verLayout_1);
    verLayoutMain->addLayout(verLayout_4);
    verLayoutMain->addLayout(verLayout_5);
}

CIBSafeGradeInfoWnd::CIBSafeGradeInfoWnd(QWidget* parent) : QWidget(parent)
{
    ui.setupUi(this);
    CAccountObserverCenter::GetInstance()->RegisterPanel(kIBAccount, this);
    connect(ui.explainBtn, &QPushButton::clicked, this, [] {
        CWebLink::OpenInBrowser(CUrlCfg::GetInstance()->GetAccountSafeGradeUrl(), "CIBSafeGradeInfoWnd");
    });
}

CIBSafeGradeInfoWnd::~CIBSafeGradeInfoWnd()
{
    // Kind and pointer must be the same as in RegisterPanel, or the center could be left with a
    // pointer to a destroyed panel.
    CAccountObserverCenter::GetInstance()->UnregisterPanel(kIBAccount, this);
}

void CIBSafeGradeInfoWnd::UpdateUI()
{
    const IBAccountInfo* info = CAccountObserverCenter::GetInstance()->PayloadOf<IBAccountInfo>(kIBAccount);
    // Without a payload the panel keeps whatever it showed before.
    if (!info)
        return;
    const int grade = info->riskGrade;
    const QString gradeText = QString::number(grade);
    SetGradeButtonText(ui.safeBtn, GetMapValue(SafeGradeNames, grade) + QLatin1Char(' '));
    SetStyleProperty(ui.safeBtn, "_safe_grade", gradeText);
    ui.valueLbe_2->setText(AccountAmountText(info->intradayRisk));
    // The intraday value is styled by the account's grade, whereas the overnight value below is
    // styled by its own sign, so the two can differ.
    SetStyleProperty(ui.valueLbe_2, "_safe_grade", gradeText);
    ui.valueLbe_3->setText(AccountAmountText(info->overnightRisk));
    // With the band, -0.0000005 still counts as zero and gives 0, while -0.01 gives 1.
    const bool overnightAtRisk = ObserverNumber(info->overnightRisk) < -kZeroBand;
    SetStyleProperty(ui.valueLbe_3, "_is_night_wind", overnightAtRisk ? 1 : 0);
    ui.tipLbe_1->setText(GetMapValue(IBSafeGradeTips, grade));
    // Both texts go in with one arg call, so a percent sign followed by a digit in the amount is
    // not taken for a placeholder. An amount of 500.00 and the currency USD end the sentence with
    // 500.00USD.
    ui.tipLbe_2->setText(QStringLiteral("若想降低被平仓风险，您可主动减仓或存入资金（建议入金金额大于%1%2）。")
                               .arg(info->arrearsAmount, info->baseCurrencyName));
    // Grade 0 has no risk to explain: both tips are filled above all the same, and only their
    // visibility depends on the grade.
    ui.tipLbe_1->setVisible(grade != 0);
    ui.tipLbe_2->setVisible(grade != 0);
}
