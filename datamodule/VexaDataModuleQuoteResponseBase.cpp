/*
 * Keeps the content records of a quote reply and owns them, handing out plain pointers that stay
 * valid until ClearContent. The base itself decodes nothing, so its ParseContentBytes reports
 * failure and a concrete kind must override it.
 */
#include "VexaDataModuleQuoteResponseBase.h"

#include "VexaDataModuleCommonConsole.h"

namespace Tavrel::DataModule::Quote {

VexaDataModuleQuoteResponseBase::VexaDataModuleQuoteResponseBase() = default;

VexaDataModuleQuoteResponseBase::~VexaDataModuleQuoteResponseBase() = default;

bool VexaDataModuleQuoteResponseBase::ParseContentBytes(const char*, std::size_t)
{
    Common::WriteConsoleLine("请在具体行情数据接口子类中实现内容解析方法！");
    return false;
}

void VexaDataModuleQuoteResponseBase::ClearExtraContent()
{
}

std::vector<VexaDataModuleQuoteResponseContentBase*> VexaDataModuleQuoteResponseBase::GetResponseContentList() const
{
    std::vector<VexaDataModuleQuoteResponseContentBase*> list;
    list.reserve(m_contents.size());
    for (const auto& content : m_contents)
        list.push_back(content.get());
    return list;
}

// Also reaches the derived kind's own lists through the virtual hook; service error and
// subscription type are left alone.
void VexaDataModuleQuoteResponseBase::ClearContent()
{
    m_contents.clear();
    ClearExtraContent();
}

void VexaDataModuleQuoteResponseBase::AddContent(std::unique_ptr<VexaDataModuleQuoteResponseContentBase> content)
{
    if (content)
        m_contents.push_back(std::move(content));
}

} // namespace Tavrel::DataModule::Quote
