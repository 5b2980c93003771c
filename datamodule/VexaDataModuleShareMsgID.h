#pragma once

#include <cstdint>

namespace Tavrel::DataModule::Share {

// Message id of an envelope head, with the numbers of the protocol's message id list.
// Only the ids the data model deals with are named; being 32-bit, the type holds every
// other id of the list as well.
enum VexaDataModuleShareMsgID : int32_t {
    Msg_Request = 1,
    Msg_Response = 2,
    Msg_Heartbeat = 9,
    Msg_ClientInfoSetReq = 19,
    Msg_ClientInfoSetRsp = 20,
    Msg_Quotation_Start = 1024,
    Msg_Quotation_ReqDyna = 1025,
    Msg_Quotation_RspDyna = 1026,
    Msg_Quotation_ReqKline = 1027,
    Msg_Quotation_RspKline = 1028,
    Msg_Quotation_ReqMin = 1029,
    Msg_Quotation_RspMin = 1030,
    Msg_Quotation_ReqTick = 1031,
    Msg_Quotation_RspTick = 1032,
    Msg_Quotation_ReqStatistics = 1033,
    Msg_Quotation_RspStatistics = 1034,
    Msg_Quotation_ReqMMP = 1035,
    Msg_Quotation_RspMMP = 1036,
    Msg_Quotation_ReqStatic = 1037,
    Msg_Quotation_RspStatic = 1038,
    Msg_Quotation_ReqInstrumentList = 1039,
    Msg_Quotation_RspInstrumentList = 1040,
    Msg_Quotation_ReqInstrumentStatus = 1041,
    Msg_Quotation_RspInstrumentStatus = 1042,
    Msg_Quotation_ReqKlineIndicat = 1043,
    Msg_Quotation_RspKlineIndicat = 1044,
    Msg_Quotation_ReqLevel2 = 1045,
    Msg_Quotation_RspLevel2 = 1046,
    Msg_Quotation_ReqBrokerRow = 1047,
    Msg_Quotation_RspBrokerRow = 1048,
    Msg_Quotation_ReqDynaPre = 1049,
    Msg_Quotation_RspDynaPre = 1050,
    Msg_Quotation_ReqDynaPost = 1051,
    Msg_Quotation_RspDynaPost = 1052,
    Msg_Quotation_ReqMinPre = 1053,
    Msg_Quotation_RspMinPre = 1054,
    Msg_Quotation_ReqMinPost = 1055,
    Msg_Quotation_RspMinPost = 1056,
    Msg_Quotation_End = 2048,
};

} // namespace Tavrel::DataModule::Share
