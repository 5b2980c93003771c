/*
 * Writes the ST account's figures into the detail rows with two decimals and colours the position
 * profit by its sign. UpdateUI fetches the payload from the account observer, walks the rows and
 * lets FigureOf match each field number to a member of the payload; rows without a match are left
 * alone.
 */
#include "CSTFastDetailWnd.h"

#include "AccountPayloads.h"
#include "CAccountObserverCenter.h"
#include "CBaseAccountObserver.h"
#include "CGlobalVar.h"
#include "KestConfig.h"
#include "LocaleNumber.h"

#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Named because two places must agree on it: the choice of the figure and the colouring in
// UpdateUI.
constexpr int kProfitField = 18;

// The result points into info and is not a copy, so it may be used only while info lives.
const QString* FigureOf(const STAccountInfo& info, int field)
{
    switch (field) {
    case 3: return &info.totalAssets;
    case 7: return &info.stockMarketValue;
    // 衍生品合约盈亏 as the column and 账户信息 show it: open and closed, unsettled.
    case 8: return &info.unrealizedMarginProfit;
    case 9: return &info.availableCash;
    case 11: return &info.availableMargin;
    case 13: return &info.availableMaintenanceMargin;
    case 14: return &info.usedMaintenanceMargin;
    case kProfitField: return &info.positionProfit;
    default: return nullptr;
    }
}

ColorType ProfitColor(double value)
{
    // Tiny remainders count as zero: 0.0000005 is unchanged, while 0.01 is up and -0.01 is down.
    if (std::abs(value) < 0.000001)
        return COLOR_UNCHANGED;
    return value > 0.000001 ? COLOR_UP : COLOR_DOWN;
}

} // namespace

CSTFastDetailWnd::CSTFastDetailWnd(QWidget* parent)
    : CBaseDetailWnd(parent)
    , m_layout(new QVBoxLayout)
{
    InitDetailLayout(m_layout);
    connect(CGlobalVar::GetInstance(), &CGlobalVar::changeColorMode, this, &CSTFastDetailWnd::UpdateUI);
}

CSTFastDetailWnd::~CSTFastDetailWnd() = default;

void CSTFastDetailWnd::UpdateUI()
{
    CBaseAccountObserver* observer = CAccountObserverCenter::GetInstance()->GetObserver(Kind());
    // A missing observer and a missing payload both end as null, and the rows then keep what they
    // show.
    const STAccountInfo* info = observer ? observer->PayloadAs<STAccountInfo>() : nullptr;
    if (!info)
        return;
    emit SigBaseCcy(info->baseCurrencyName);
    for (const auto& [field, row] : Rows()) {
        if (const QString* figure = FigureOf(*info, field))
            row->value->setText(FormatLocaleNumber(*figure, 2));
    }
    if (const auto row = RowOf(kProfitField)) {
        // The colour is looked up at every update, since a change of the colour mode also comes
        // through here.
        const QColor& color = KestConfig::getInstance()->getColor(ProfitColor(ObserverNumber(info->positionProfit)));
        row->value->setStyleSheet(QStringLiteral("QLabel{color:%1;}").arg(color.name()));
    }
}
