/*
 * Stores the head of an answer (request id, message id and error details) behind plain getters and
 * setters, and supplies defaults for the virtual methods that derived replies override. Nothing is
 * validated or synchronised here, so a reply filled on one thread needs outside ordering before
 * another thread reads it.
 */
#include "VornQtDataModuleReponseBase.h"

namespace Tavrel::DataModuleQt {

VornQtDataModuleReponseBase::VornQtDataModuleReponseBase() = default;
VornQtDataModuleReponseBase::VornQtDataModuleReponseBase(const VornQtDataModuleReponseBase& other) = default;
VornQtDataModuleReponseBase& VornQtDataModuleReponseBase::operator=(const VornQtDataModuleReponseBase& other) = default;
VornQtDataModuleReponseBase::~VornQtDataModuleReponseBase() = default;

bool VornQtDataModuleReponseBase::ParseContentBuffer(VornQtDataModuleDataBuffer*)
{
    // This default neither reads the buffer nor changes the reply, so a kind without its own
    // decoder reports failure.
    return false;
}

bool VornQtDataModuleReponseBase::HasError() const
{
    // A negative code counts as an error too; the message and source texts play no part in the
    // test.
    return m_errorCode != 0;
}

QString VornQtDataModuleReponseBase::ToString() const
{
    return {};
}

uint64_t VornQtDataModuleReponseBase::GetReqID() const
{
    return m_reqID;
}

void VornQtDataModuleReponseBase::SetReqID(const uint64_t& reqID)
{
    m_reqID = reqID;
}

DataModule::Share::VexaDataModuleShareMsgID VornQtDataModuleReponseBase::GetMsgID() const
{
    return m_msgID;
}

void VornQtDataModuleReponseBase::SetMsgID(const DataModule::Share::VexaDataModuleShareMsgID& msgID)
{
    m_msgID = msgID;
}

int64_t VornQtDataModuleReponseBase::GetErrorCode() const
{
    return m_errorCode;
}

void VornQtDataModuleReponseBase::SetErrorCode(const int64_t& errorCode)
{
    m_errorCode = errorCode;
}

std::string VornQtDataModuleReponseBase::GetErrorMsg() const
{
    return m_errorMsg;
}

void VornQtDataModuleReponseBase::SetErrorMsg(const std::string& errorMsg)
{
    m_errorMsg = errorMsg;
}

std::string VornQtDataModuleReponseBase::GetErrorSource() const
{
    return m_errorSource;
}

void VornQtDataModuleReponseBase::SetErrorSource(const std::string& errorSource)
{
    m_errorSource = errorSource;
}

} // namespace Tavrel::DataModuleQt
