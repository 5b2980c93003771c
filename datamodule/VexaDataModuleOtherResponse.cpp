/*
 * Reads the content of non-quote replies: the heartbeat accepts anything, client information must
 * parse as its protobuf message, and the base rejects content that no subclass handles.
 */
#include "VexaDataModuleOtherResponse.h"

#include "VexaDataModuleCommonByteBufferBytes.h"
#include "VexaDataModuleCommonConsole.h"

#include "clientinfo.pb.h"

#include <limits>

namespace Tavrel::DataModule::Other {

bool VexaDataModuleOtherResponseBase::ParseContentBytes(const char*, std::size_t)
{
    Common::WriteConsoleLine("请在具体其他数据接口子类中实现内容解析方法！");
    return false;
}

bool VexaDataModuleOtherResponseHeartbeat::ParseContentBytes(const char*, std::size_t)
{
    return true;
}

VexaDataModuleOtherResponseClientInfoSet::VexaDataModuleOtherResponseClientInfoSet() = default;

VexaDataModuleOtherResponseClientInfoSet::~VexaDataModuleOtherResponseClientInfoSet() = default;

bool VexaDataModuleOtherResponseClientInfoSet::ParseContentBytes(const char* data, std::size_t size)
{
    // Dropped first, so after a failed parse GetContent returns null rather than an earlier
    // record.
    m_content.reset();
    vexaproto::ClientInfoSetRsp message;
    // ParseFromArray takes an int length, so larger sizes are refused before the cast could change
    // them.
    if (!data || size > static_cast<std::size_t>(std::numeric_limits<int>::max())
        || !message.ParseFromArray(data, static_cast<int>(size))) {
        Common::WriteConsoleLine("客户端信息设置请求具体内容解析失败！");
        return false;
    }
    m_content = std::make_unique<VexaDataModuleOtherResponseClientInfoSetContent>();
    return true;
}

} // namespace Tavrel::DataModule::Other
