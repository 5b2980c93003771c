/*
 * Builds the confirmation dialog for a stop order and reports the user's answer. The constructors
 * differ only in where the record comes from, a copy of the observer's payload or the caller's
 * own; Build then creates the buttons, lays out the rows listed for the stop kind, fills them and
 * colours the confirm button. The labels are kept by row id, so that filling and hiding work on
 * whatever rows the stop kind has. The record does not change after construction; a colour mode
 * change only restyles the confirm button.
 */
#include "CStopPlOrderAddWnd.h"

#include "CBaseTradeObserver.h"
#include "CButtonFactory.h"
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CTradeObserverMgr.h"
#include "KestConfig.h"
#include "SStopProfitLoss.h"
#include "TradeDefinitions.h"
#include "WidgetStyle.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Row ids index StopOrderLabels and are the keys of m_rows. This one is the explanation, which has
// its own label below the grid and so never gets an entry in m_rows.
constexpr int kExplainRow = 12;
constexpr int kContractSizeRow = 10;

std::optional<SStopProfitLoss> ObservedRecord()
{
    CBaseTradeObserver* observer = CTradeObserverMgr::GetInstance()->GetObserver(0);
    const SStopProfitLoss* record = observer ? observer->PayloadAs<SStopProfitLoss>() : nullptr;
    // Copies the record, so a later change of the observer's payload cannot alter what the open
    // dialog shows. No observer, or a payload of another type, gives an empty optional.
    return record ? std::optional<SStopProfitLoss>(*record) : std::nullopt;
}

// Maps a row id to its text. The cases must stay in step with the ids in StopOrderLabels; an id
// without a case shows as an empty value beside its caption.
QString RowValue(const SStopProfitLoss& record, int rowId)
{
    switch (rowId) {
    case 0: return record.assetTypeName;
    case 1: return record.sideName;
    case 2: return record.instrumentId;
    case 3: return record.instrumentName;
    // Rows 4 and 5 show fixed order type names, whatever the record holds.
    case 4: return QStringLiteral("限价盘");
    case 5: return QStringLiteral("止损限价盘");
    case 6: return record.takeProfitPrice;
    case 7: return record.stopLossPrice;
    case 8: return record.stopLossTriggerPrice;
    case 9: return record.quantity;
    case 10: return record.contractSizeText;
    case 11: return record.validityName;
    default: return QString();
    }
}

} // namespace

CStopPlOrderAddWnd::CStopPlOrderAddWnd(int stopKind, QWidget* parent)
    : BasePopupWnd(parent, false)
    , m_stopKind(stopKind)
    , m_record(ObservedRecord())
    , m_mainLayout(new QVBoxLayout)
    , m_rowGrid(new QGridLayout)
    , m_buttonRow(new QHBoxLayout)
    , m_explain(new QLabel(StopOrderLabels.at(kExplainRow)))
{
    Build();
}

CStopPlOrderAddWnd::CStopPlOrderAddWnd(int stopKind, const SStopProfitLoss& record, QWidget* parent)
    : BasePopupWnd(parent, false)
    , m_stopKind(stopKind)
    , m_record(record)
    , m_mainLayout(new QVBoxLayout)
    , m_rowGrid(new QGridLayout)
    , m_buttonRow(new QHBoxLayout)
    , m_explain(new QLabel(StopOrderLabels.at(kExplainRow)))
{
    Build();
}

void CStopPlOrderAddWnd::Build()
{
    setObjectName(QStringLiteral("CStopPlOrderAddWnd"));
    setTitleWnd(QStringLiteral("下单确认"));
    CButtonFactory* factory = CButtonFactory::GetInstance();
    m_confirmBtn = factory->CreateButton(1, 60, 24);
    m_confirmBtn->setObjectName(QStringLiteral("colorOkBtn"));
    m_cancelBtn = factory->CreateButton(3, 60, 24);
    m_cancelBtn->setText(QStringLiteral("取消"));
    // The order matters: BuildMiddle places the buttons created above and makes the labels that
    // FillValues writes to, and the colouring needs the confirm button.
    BuildMiddle();
    FillValues();
    sltChangeColorMode();

    connect(m_confirmBtn, &QPushButton::clicked, this, [this] {
        // A second click queued behind the first confirms nothing more.
        if (!m_confirmBtn->isEnabled())
            return;
        m_confirmBtn->setEnabled(false);
        // Announced before accept(), so directly connected receivers run while the dialog is still
        // open.
        emit CGlobalSignal::GetInstance()->Signal_TradeStopPlOrderAdd();
        accept();
    });
    connect(m_cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Connected by name, so renaming the slot still compiles and fails only at run time.
    connect(CGlobalVar::GetInstance(), SIGNAL(changeColorMode()), this, SLOT(sltChangeColorMode()));
}

CStopPlOrderAddWnd::~CStopPlOrderAddWnd() = default;

// Looks up with find, so asking for a row that is not shown adds no empty entry to m_rows.
QPair<QLabel*, QLabel*> CStopPlOrderAddWnd::Row(int rowId) const
{
    const auto found = m_rows.find(rowId);
    return found == m_rows.end() ? QPair<QLabel*, QLabel*>() : found->second;
}

void CStopPlOrderAddWnd::BuildMiddle()
{
    m_rowGrid->setContentsMargins(20, 15, 100, 10);
    m_rowGrid->setHorizontalSpacing(10);
    m_rowGrid->setVerticalSpacing(5);
    m_rowGrid->setSizeConstraint(QLayout::SetFixedSize);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(0);
    m_mainLayout->addLayout(m_rowGrid);

    m_explain->setObjectName(QStringLiteral("explain"));
    m_explain->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_explain->setWordWrap(true);
    m_explain->setContentsMargins(20, 0, 20, 10);
    // Hidden until the stop kind's list turns out to contain the explanation row.
    m_explain->hide();
    m_mainLayout->addWidget(m_explain);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setObjectName(QStringLiteral("horLine"));
    m_mainLayout->addWidget(line);
    m_buttonRow->setContentsMargins(0, 8, 20, 8);
    m_buttonRow->setSpacing(10);
    m_buttonRow->addStretch();
    m_buttonRow->addWidget(m_confirmBtn);
    m_buttonRow->addWidget(m_cancelBtn);
    m_mainLayout->addLayout(m_buttonRow);
    getMidWidget()->setLayout(m_mainLayout);
    setFixedWidth(340);

    // A stop kind without a list ends here with an empty grid; the buttons are already in place,
    // so the dialog can still be cancelled.
    const auto rows = StopOrderLabelRows.find(m_stopKind);
    if (rows == StopOrderLabelRows.end())
        return;
    for (int i = 0; i < rows->second.size(); ++i) {
        // The position in the list is the grid row and the id is the key: a list starting 2, 3
        // puts id 2 in grid row 0 and id 3 in row 1.
        const int rowId = rows->second.at(i);
        if (rowId == kExplainRow) {
            m_explain->show();
            continue;
        }
        auto* caption = new QLabel(StopOrderLabels.at(rowId));
        caption->setObjectName(QStringLiteral("name"));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* value = new QLabel;
        value->setObjectName(QStringLiteral("value"));
        // Plain text keeps a name containing markup characters from being rendered as rich text.
        value->setTextFormat(Qt::PlainText);
        m_rowGrid->addWidget(caption, i, 0, Qt::AlignRight);
        m_rowGrid->addWidget(value, i, 1, Qt::AlignLeft);
        m_rows[rowId] = {caption, value};
    }
}

void CStopPlOrderAddWnd::FillValues()
{
    // Nothing to confirm without the record the panel prepared.
    m_confirmBtn->setEnabled(m_record.has_value());
    const SStopProfitLoss record = m_record.value_or(SStopProfitLoss());
    if (m_record) {
        for (const auto& [rowId, labels] : m_rows)
            labels.second->setText(RowValue(record, rowId));
    }
    const bool futures = record.assetType == QLatin1String("ContractFutures");
    // The contract size applies to futures only. Stop kinds that do not list this row give null
    // labels, hence the test.
    if (const auto size = Row(kContractSizeRow); size.first) {
        size.first->setVisible(futures);
        size.second->setVisible(futures);
    }
    m_confirmBtn->setText(QStringLiteral("确定%1").arg(record.sideName));
    // Comes last because hidden rows and new texts change the height; the width stays fixed at
    // 340.
    adjustSize();
}

void CStopPlOrderAddWnd::sltChangeColorMode()
{
    m_confirmBtn->setObjectName(QStringLiteral("colorOkBtn"));
    // Side 0 takes the colour mode as it is and side 1 the opposite, so side 1 under "red_up" gets
    // "green_up". Without a record, -1 matches neither and the property is left empty.
    const int side = m_record ? m_record->side : -1;
    const bool redUp = KestConfig::getInstance()->getColorMode() == QLatin1String("red_up");
    QString mode;
    if (side == 0)
        mode = redUp ? QStringLiteral("red_up") : QStringLiteral("green_up");
    else if (side == 1)
        mode = redUp ? QStringLiteral("green_up") : QStringLiteral("red_up");
    m_confirmBtn->setProperty("colorMode", mode);
    // Qt does not re-evaluate style sheet property selectors when a dynamic property changes, so
    // the button has to be polished again.
    KestPluginStyle::Repolish(m_confirmBtn);
}
