/*
 * Turns key actions into page steps handed to the shared CStepManager; the two period actions copy
 * the current step, change only its period and go to the result.
 */
#include "ShortCutKey.h"

#include "CGlobalVar.h"
#include "CStepManager.h"

namespace {

constexpr int kStockPage = 1;

PageConf QuoteListStep()
{
    return PageConf{0, 10, 2, 2, 3, 1};
}

} // namespace

ShortCutKey::ShortCutKey()
    : QWidget(nullptr)
{
}

void ShortCutKey::BackToQuoteList()
{
    CStepManager* steps = CStepManager::GetInstance();
    // Already on page type 0: returning here keeps the steps from being reset.
    if (steps->GetCurStep().pageType == 0)
        return;
    steps->ResetStep();
    steps->GoStep(QuoteListStep());
}

void ShortCutKey::OpenTickDetail()
{
    CStepManager::GetInstance()->GoStep(PageConf{2, 10, 2, 2, 3, 5});
}

void ShortCutKey::SwitchPeriod()
{
    CStepManager* steps = CStepManager::GetInstance();
    PageConf step = steps->GetCurStep();
    if (step.pageType != kStockPage)
        return;
    // Any non-zero period becomes 0: from 3 the first press gives 0 and the next gives 6, not 3.
    step.period = step.period == 0 ? 6 : 0;
    steps->GoStep(step);
}

void ShortCutKey::NextPeriod()
{
    CStepManager* steps = CStepManager::GetInstance();
    PageConf step = steps->GetCurStep();
    // Period 0 is outside the F8 cycle; without this test it would become 1.
    if (step.pageType != kStockPage || step.period == 0)
        return;
    const QString exchange = CGlobalVar::GetInstance()->GetInstrument().exchange;
    step.period = NextPeriodOf(step.period, exchange);
    steps->GoStep(step);
}

int ShortCutKey::NextPeriodOf(int period, const QString& exchange)
{
    const QString upper = exchange.toUpper();
    // The cycle here leaves out 4 and 9: 3 goes to 5 and 8 to 1. A step already at 4 or 9 gets
    // back in at 2 or 1.
    if (upper == QLatin1String("SH") || upper == QLatin1String("SZ")) {
        switch (period) {
        case 3: return 5;
        case 4: return 2;
        case 8: return 1;
        case 9: return 1;
        default: return period + 1;
        }
    }
    return period == 9 ? 1 : period + 1;
}
