#include "CStepManager.h"

namespace {
constexpr int kMultiPeriodPage = 3;
constexpr int kStockPage = 1;
constexpr int kLastPeriod = 9;
} // namespace

CStepManager* CStepManager::GetInstance()
{
    // Never destroyed: receivers in other libraries may outlive any exit-time teardown.
    static CStepManager* const instance = [] {
        qRegisterMetaType<PageConf>("PageConf");
        qRegisterMetaType<EMarkeType>("EMarkeType");
        return new CStepManager;
    }();
    return instance;
}

CStepManager::CStepManager() = default;

CStepManager::~CStepManager() = default;

void CStepManager::GoStep(const PageConf& step)
{
    m_history.append(step);
    m_curStep = step;
    emit Signal_StepChange(m_curStep);
}

void CStepManager::GoBack()
{
    while (m_history.size() > 1) {
        m_curStep = m_history.at(m_history.size() - 2);
        if (m_curStep.pageType != kMultiPeriodPage) {
            // Receivers ask GetPreStep during the signal and must still see the step being left.
            // A receiver may also record or reset steps, so only the step being left is removed.
            const int leaving = m_history.size() - 1;
            const PageConf left = m_history.at(leaving);
            emit Signal_StepChange(m_curStep);
            if (leaving < m_history.size() && m_history.at(leaving) == left)
                m_history.remove(leaving);
            return;
        }
        m_history.removeLast();
    }
}

void CStepManager::GoFurther()
{
    if (m_curStep.pageType != kStockPage)
        return;
    PageConf next = m_curStep;
    next.period = next.period == kLastPeriod ? 0 : next.period + 1;
    GoStep(next);
}

void CStepManager::GoFirstStep()
{
    if (m_history.isEmpty())
        return;
    m_curStep = m_history.first();
    emit Signal_StepChange(m_curStep);
}

void CStepManager::ResetStep()
{
    m_history.clear();
}

bool CStepManager::CanGoBack()
{
    return m_history.size() > 1;
}

bool CStepManager::GetPreStep(PageConf& out)
{
    if (m_history.size() < 2)
        return false;
    out = m_history.at(m_history.size() - 2);
    return true;
}

const PageConf& CStepManager::GetCurStep()
{
    return m_curStep;
}

EMarkeType CStepManager::GetCurMarket() const
{
    return m_curMarket;
}

void CStepManager::SetCurMarket(EMarkeType market)
{
    m_curMarket = market;
}
