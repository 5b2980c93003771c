#pragma once

#include "VexaDataModuleShareMsgID.h"
#include "vornqtdatamodulemarket_export.h"

#include <QString>

#include <cstdint>
#include <string>

struct VornQtDataModuleDataBuffer;

namespace Tavrel::DataModuleQt {

// Base of every decoded answer handed out by the data model: the request id, message id and
// error record of the answer's message head.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleReponseBase
{
public:
    VornQtDataModuleReponseBase();
    VornQtDataModuleReponseBase(const VornQtDataModuleReponseBase& other);
    VornQtDataModuleReponseBase& operator=(const VornQtDataModuleReponseBase& other);
    virtual ~VornQtDataModuleReponseBase();

    // Decodes a bare reply body; only kinds that arrive that way override it.
    virtual bool ParseContentBuffer(VornQtDataModuleDataBuffer* buffer);
    virtual bool HasError() const;
    virtual QString ToString() const;

    uint64_t GetReqID() const;
    void SetReqID(const uint64_t& reqID);
    DataModule::Share::VexaDataModuleShareMsgID GetMsgID() const;
    void SetMsgID(const DataModule::Share::VexaDataModuleShareMsgID& msgID);
    int64_t GetErrorCode() const;
    void SetErrorCode(const int64_t& errorCode);
    std::string GetErrorMsg() const;
    void SetErrorMsg(const std::string& errorMsg);
    std::string GetErrorSource() const;
    void SetErrorSource(const std::string& errorSource);

private:
    uint64_t m_reqID = 0;
    DataModule::Share::VexaDataModuleShareMsgID m_msgID = DataModule::Share::Msg_Request;
    int64_t m_errorCode = 0;
    std::string m_errorMsg;
    std::string m_errorSource;
};

} // namespace Tavrel::DataModuleQt
