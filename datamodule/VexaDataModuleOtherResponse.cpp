#include "VexaDataModuleOtherResponse.h"

#include "VexaDataModuleCommonByteBufferBytes.h"
#include "VexaDataModuleCommonConsole.h"

#include "clientinfo.pb.h"

namespace Tavrel::DataModule::Other {

bool VexaDataModuleOtherResponseBase::ParseContent(const Utils::VexaDataModuleByteBuffer*)
{
    Common::WriteConsoleLine("请在具体其他数据接口子类中实现内容解析方法！");
    return false;
}

bool VexaDataModuleOtherResponseHeartbeat::ParseContent(const Utils::VexaDataModuleByteBuffer*)
{
    return true;
}

VexaDataModuleOtherResponseClientInfoSet::VexaDataModuleOtherResponseClientInfoSet() = default;

VexaDataModuleOtherResponseClientInfoSet::~VexaDataModuleOtherResponseClientInfoSet() = default;

bool VexaDataModuleOtherResponseClientInfoSet::ParseContent(const Utils::VexaDataModuleByteBuffer* buffer)
{
    m_content.reset();
    vexaproto::ClientInfoSetRsp message;
    if (!buffer || !message.ParseFromString(Common::ByteBufferBytes(*buffer))) {
        Common::WriteConsoleLine("客户端信息设置请求具体内容解析失败！");
        return false;
    }
    m_content = std::make_unique<VexaDataModuleOtherResponseClientInfoSetContent>();
    return true;
}

} // namespace Tavrel::DataModule::Other
