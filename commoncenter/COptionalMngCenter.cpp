/*
 * Builds the registry that ties each watch-list request type to its reply type, URL and HTTP
 * method; GetInstance creates it on first use and Reload builds it anew.
 */
#include "COptionalMngCenter.h"

#include "CApiUrlCfg.h"
#include "CHttpDataComponent.h"
#include "CReqOptional.h"
#include "CRspOptional.h"

COptionalMngCenter::COptionalMngCenter() : m_component(std::make_shared<CHttpDataComponent>()) {}

COptionalMngCenter* COptionalMngCenter::GetInstance()
{
    // The language runs this initialiser once even when several threads call first, and none of
    // them sees the center before Init has filled it.
    static COptionalMngCenter* const instance = CreateInstance();
    return instance;
}

COptionalMngCenter* COptionalMngCenter::CreateInstance()
{
    auto* center = new COptionalMngCenter;
    center->Init();
    return center;
}

void COptionalMngCenter::Reload()
{
    // Init registers into whatever m_component points to, so the new registry must be in place
    // before it runs.
    m_component = std::make_shared<CHttpDataComponent>();
    Init();
}

void COptionalMngCenter::Init()
{
    const CApiUrlCfg* urls = CApiUrlCfg::GetInstance();
    // A missing key registers an empty URL; such a request reports its failure.
    m_component->Register<CReqOptionalAdd, CRspOptional>(urls->GetApiUrl(ApiUrlCfg::optional, "add"), true);
    m_component->Register<CReqOptionalDel, CRspOptional>(urls->GetApiUrl(ApiUrlCfg::optional, "del"), true);
    m_component->Register<CReqOptionalModify, CRspOptional>(urls->GetApiUrl(ApiUrlCfg::optional, "modify"), true);
    m_component->Register<CReqOptionalLists, CRspOptionalLists>(urls->GetApiUrl(ApiUrlCfg::optional, "lists"), false);
}
