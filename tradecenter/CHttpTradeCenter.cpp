/*
 * Builds the single trade center on first use and fills its component with the trading calls,
 * looking up their addresses in the API table.
 */
#include "CHttpTradeCenter.h"

#include "CApiUrlCfg.h"
#include "CHttpDataComponent.h"
#include "TradeCallTable.h"

#include <mutex>

CHttpTradeCenter::CHttpTradeCenter() : m_component(std::make_shared<CHttpDataComponent>()) {}
// A copy shares the same component through the shared pointer, so it gets no registry of its own.
CHttpTradeCenter::CHttpTradeCenter(const CHttpTradeCenter& other) = default;
CHttpTradeCenter::CHttpTradeCenter(CHttpTradeCenter&& other) noexcept = default;
CHttpTradeCenter& CHttpTradeCenter::operator=(const CHttpTradeCenter& other) = default;
CHttpTradeCenter& CHttpTradeCenter::operator=(CHttpTradeCenter&& other) noexcept = default;
CHttpTradeCenter::~CHttpTradeCenter() = default;

CHttpTradeCenter* CHttpTradeCenter::GetInstance()
{
    static std::once_flag once;
    static CHttpTradeCenter* instance = nullptr;
    std::call_once(once, [] { instance = CreateInstance(); });
    return instance;
}

CHttpTradeCenter* CHttpTradeCenter::CreateInstance()
{
    // Frees the center if Init throws; call_once then counts as not done, and the next GetInstance
    // tries again.
    std::unique_ptr<CHttpTradeCenter> center(new CHttpTradeCenter);
    center->Init();
    return center.release();
}

void CHttpTradeCenter::Init()
{
    const CApiUrlCfg* const addresses = CApiUrlCfg::GetInstance();
    TradeCalls::RegisterAll(*m_component, [addresses](ApiUrlCfg::ApiUrlSection section, const std::string& key) {
        return addresses->GetApiUrl(section, key);
    });
}
