/*
 * Creates one hidden name/value label pair for each row id at construction, then moves a chosen
 * subset into four column layouts when the instrument type changes. The update methods address
 * labels by row id and never touch the layouts, so records and type changes may come in either
 * order. Two writers serve them: one colours a value against its reference, the other only sets
 * text and a property. The price-earnings row is the one with two possible sources, chosen by the
 * exchange of the globally current instrument.
 */
#include "CFundamentalInfoWnd.h"

#include "CGlobalVar.h"
#include "KestConfig.h"
#include "QuoteShowInfo.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QVariant>

namespace {

// Indexed by the Row value, so the order here must follow the enum: index 4 is PreSettlement,
// index 23 is OpenInterest. A name inserted in one place only would shift every later caption onto
// the wrong value.
const char* const kNames[CFundamentalInfoWnd::RowCount] = {
    "最高", "最低", "今开", "昨收", "昨结", "成交量", "成交额", "总市值", "市盈率",
    "换手率", "振幅", "52周最高", "52周最低", "总股本", "每股收益", "股息", "股息收益率", "每手股数",
    "每手金额", "上涨", "下跌", "平盘", "合约规模", "持仓量", "持仓日增", "每手张数"};

QVBoxLayout* Column(QHBoxLayout* main, const char* name)
{
    auto* column = new QVBoxLayout;
    column->setObjectName(QLatin1String(name));
    column->setSpacing(0);
    column->setAlignment(Qt::AlignTop);
    main->addLayout(column);
    return column;
}

// takeAt hands the layout item to the caller, which must delete it. Deleting the item leaves the
// label alive as a child of the block, ready to be laid out again. It has to be hidden, or a row
// that the new type lacks would stay painted at its old place.
void Empty(QVBoxLayout* column)
{
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->hide();
        delete item;
    }
}

} // namespace

// Ends with all labels hidden and all columns empty: although m_type starts at 1, nothing shows
// until SetInstrumentType runs the first layout.
CFundamentalInfoWnd::CFundamentalInfoWnd(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CFundamentalInfoWnd"));
    setWindowTitle(QCoreApplication::translate("CFundamentalInfoWnd", "Form"));
    auto* main = new QHBoxLayout(this);
    main->setObjectName(QStringLiteral("mainLayout"));
    main->setContentsMargins(10, 5, 10, 5);
    main->setSpacing(0);
    m_leftNames = Column(main, "LNameLayout");
    m_leftValues = Column(main, "LValueLayout");
    m_rightNames = Column(main, "RNameLayout");
    m_rightNames->setContentsMargins(25, 0, 0, 0);
    m_rightValues = Column(main, "RValueLayout");
    for (int row = 0; row < RowCount; ++row) {
        // The labels belong to the block through their parent; the shared pointer owns just the
        // pair of pointers and never deletes a label.
        auto labels = std::make_shared<Labels>(new QLabel(QString::fromUtf8(kNames[row]), this), new QLabel(this));
        labels->first->setObjectName(QStringLiteral("name"));
        labels->second->setObjectName(QStringLiteral("value"));
        // Values come from the servers.
        labels->second->setTextFormat(Qt::PlainText);
        labels->first->hide();
        labels->second->hide();
        m_rows.insert(row, labels);
    }
}

CFundamentalInfoWnd::~CFundamentalInfoWnd() = default;

QList<int> CFundamentalInfoWnd::RowsOf(int type)
{
    // Each list is one sequence that Relayout cuts in the middle, so moving or adding an entry can
    // push another row into the other column.
    static const QMap<int, QList<int>> rows = {
        {0, {High, Open, Volume, Amplitude, Low, PreClose, Turnover}},
        {1, {High, Open, Volume, TotalValue, TurnoverRate, TotalShares, Dividend, SharesPerLot, Low, PreClose, Turnover,
             PeRatio, Amplitude, EarningsPerShare, DividendYield, AmountPerLot}},
        {2, {High, Open, Volume, TotalValue, TurnoverRate, Week52High, TotalShares, Dividend, SharesPerLot, Low,
             PreClose, Turnover, PeRatio, Amplitude, Week52Low, EarningsPerShare, DividendYield, AmountPerLot}},
        {3, {High, Open, Volume, TotalValue, TurnoverRate, SharesPerLot, Low, PreClose, Turnover, PeRatio, Amplitude,
             AmountPerLot}},
        {4, {High, Open, Volume, TotalValue, TurnoverRate, SharesPerLot, Low, PreClose, Turnover, PeRatio, Amplitude,
             AmountPerLot}},
        {5, {High, Open, Volume, Low, PreSettlement, Amplitude}},
        {6, {High, Open, Volume, RiseCount, FallCount, Low, PreClose, Turnover, TotalValue, EqualCount}},
        {7, {High, Open, Volume, OpenInterest, ContractsPerLot, Low, PreClose, PreSettlement, OpenInterestChange}},
    };
    // An unlisted type yields an empty list, which makes Relayout clear the block and show
    // nothing.
    return rows.value(type);
}

QLabel* CFundamentalInfoWnd::NameLabel(int row) const
{
    // An id outside the enum finds a null pointer and returns null. The setters below rely on the
    // constructor having filled every Row id and don't check.
    const auto labels = m_rows.value(row);
    return labels ? labels->first : nullptr;
}

QLabel* CFundamentalInfoWnd::ValueLabel(int row) const
{
    const auto labels = m_rows.value(row);
    return labels ? labels->second : nullptr;
}

void CFundamentalInfoWnd::SetInstrumentType(int type)
{
    m_type = type;
    Relayout();
}

void CFundamentalInfoWnd::Relayout()
{
    for (QVBoxLayout* column : {m_leftNames, m_leftValues, m_rightNames, m_rightValues})
        Empty(column);
    const QList<int> rows = RowsOf(m_type);
    // Rounds up, so an odd count puts the extra row on the left. Type 7 has 9 rows: (9 + 1) / 2 =
    // 5, so High to ContractsPerLot go left and the 4 from Low on go right.
    const int left = (rows.size() + 1) / 2;
    for (int i = 0; i < rows.size(); ++i) {
        // The pointer returned by value() is a temporary; the reference stays valid because m_rows
        // holds the same pair.
        const Labels& labels = *m_rows.value(rows[i]);
        QVBoxLayout* names = i < left ? m_leftNames : m_rightNames;
        QVBoxLayout* values = i < left ? m_leftValues : m_rightValues;
        names->addWidget(labels.first, 0, Qt::AlignLeft | Qt::AlignVCenter);
        values->addWidget(labels.second, 0, Qt::AlignRight | Qt::AlignVCenter);
        // Needed because a label that was hidden explicitly stays hidden when it is added to a
        // layout.
        labels.first->show();
        labels.second->show();
    }
}

void CFundamentalInfoWnd::SetColoured(int row, const tagQuoteShowInfo& item)
{
    // Index 0 is up, 1 is down, and any other index takes the unchanged colour. The colour is
    // written into the style sheet as a fixed value, so the label keeps it until the next record
    // for its row.
    const ColorType role = item.colorIndex == 0 ? COLOR_UP : item.colorIndex == 1 ? COLOR_DOWN : COLOR_UNCHANGED;
    QLabel* value = ValueLabel(row);
    value->setText(item.text);
    value->setStyleSheet(
        QStringLiteral("QLabel{color:%1;}").arg(KestConfig::getInstance()->getColor(role).name()));
}

void CFundamentalInfoWnd::SetPlain(int row, const tagQuoteShowInfo& item)
{
    QLabel* value = ValueLabel(row);
    // The index is kept on the label as a string property; no colour is looked up here.
    value->setProperty("_num_color", QStringLiteral("%1").arg(item.colorIndex));
    value->setText(item.text);
}

bool CFundamentalInfoWnd::PeFromDyna()
{
    // Asks for the globally current instrument, not the record's own. UpdateDyna and
    // UpdateStockDetail test the same answer in opposite senses, so for a given instrument just
    // one of them fills the row.
    const QString exchange = CGlobalVar::GetInstance()->GetInstrument().exchange;
    return exchange == QLatin1String("SZ") || exchange == QLatin1String("SH");
}

void CFundamentalInfoWnd::UpdateDyna(CDynaShowInfo* info)
{
    if (!info)
        return;
    const auto& items = info->m_items;
    // The explicit std::pair on the first entry gives the list its element type; the remaining
    // braces are converted to it.
    for (const auto& [row, item] : {std::pair{High, CDynaShowInfo::HIGH}, {Low, CDynaShowInfo::LOW},
                                    {Week52High, CDynaShowInfo::WEEK52_HIGH}, {Week52Low, CDynaShowInfo::WEEK52_LOW},
                                    {RiseCount, CDynaShowInfo::RISE_COUNT}, {FallCount, CDynaShowInfo::FALL_COUNT},
                                    {PreSettlement, CDynaShowInfo::PRE_SETTLEMENT}})
        SetColoured(row, items[item]);
    for (const auto& [row, item] :
         {std::pair{Volume, CDynaShowInfo::VOLUME}, {Turnover, CDynaShowInfo::TURNOVER},
          {TotalValue, CDynaShowInfo::TOTAL_VALUE}, {TurnoverRate, CDynaShowInfo::TURNOVER_RATE},
          {Amplitude, CDynaShowInfo::AMPLITUDE}, {AmountPerLot, CDynaShowInfo::AMOUNT_PER_LOT},
          {EqualCount, CDynaShowInfo::EQUAL_COUNT}, {OpenInterest, CDynaShowInfo::OPEN_INTEREST},
          {OpenInterestChange, CDynaShowInfo::OPEN_INTEREST_CHANGE}})
        SetPlain(row, items[item]);
    if (PeFromDyna())
        SetPlain(PeRatio, items[CDynaShowInfo::PE_RATIO]);
}

void CFundamentalInfoWnd::UpdateStatistics(CStatisticsShowInfo* info)
{
    if (!info)
        return;
    SetColoured(Open, info->m_items[CStatisticsShowInfo::OPEN]);
    SetColoured(PreClose, info->m_items[CStatisticsShowInfo::PRE_CLOSE]);
}

void CFundamentalInfoWnd::UpdateStockDetail(CStockShowInfo* info)
{
    if (!info)
        return;
    const auto& items = info->m_items;
    for (const auto& [row, item] :
         {std::pair{TotalShares, CStockShowInfo::TOTAL_SHARES}, {Dividend, CStockShowInfo::DIVIDEND},
          {DividendYield, CStockShowInfo::DIVIDEND_YIELD}, {EarningsPerShare, CStockShowInfo::EARNINGS_PER_SHARE},
          {ContractSize, CStockShowInfo::CONTRACT_SIZE}, {ContractsPerLot, CStockShowInfo::CONTRACTS_PER_LOT}})
        SetPlain(row, items[item]);
    if (!PeFromDyna())
        SetPlain(PeRatio, items[CStockShowInfo::PE_RATIO]);
}

void CFundamentalInfoWnd::UpdateStatic(CStaticShowInfo* info)
{
    if (!info)
        return;
    SetPlain(SharesPerLot, info->m_items[CStaticShowInfo::LOT_SIZE]);
}
