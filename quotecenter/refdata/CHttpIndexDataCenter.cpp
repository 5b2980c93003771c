/*
 * Wraps a registry with a single request kind: the constructor looks the address up once and
 * registers the pair as a GET call, and both accessors then find the kind by its type.
 */
#include "CHttpIndexDataCenter.h"

#include "CApiUrlCfg.h"
#include "CHttpDataComponent.h"
#include "CReqIndex.h"
#include "CRspIndex.h"

CHttpIndexDataCenter::CHttpIndexDataCenter() : m_pDataComponent(std::make_shared<CHttpDataComponent>())
{
    const std::string url = CApiUrlCfg::GetInstance()->GetApiUrl(ApiUrlCfg::sina_index, "index");
    m_pDataComponent->Register<CReqIndex, CRspIndex>(url, false);
}

CHttpIndexDataCenter::~CHttpIndexDataCenter() = default;

std::weak_ptr<CRspIndex> CHttpIndexDataCenter::GetIndex()
{
    return m_pDataComponent->GetResponse<CRspIndex>();
}

CReqIndex& CHttpIndexDataCenter::RequestIndex()
{
    return m_pDataComponent->GetRequest<CReqIndex>();
}
