#!/usr/bin/env python3
"""Writes the seed corpus of quote_reply_fuzzer: reply frames (and bare history bodies) that
protoc encodes from text, one per reply kind and failure the decoder tells apart.

Run from anywhere: python3 fuzz/datamodule/make_quote_reply_corpus.py
"""
import pathlib
import struct
import subprocess

HERE = pathlib.Path(__file__).resolve().parent
PROTO = HERE.parent.parent / "datamodule" / "proto"
OUT = HERE / "corpus" / "quote_reply_fuzzer"


def protoc(type_name, proto_file, text):
    return subprocess.run(["protoc", "-I", str(PROTO), "--encode=" + type_name, proto_file],
                          input=text.encode(), capture_output=True, check=True).stdout


def literal(data):
    return '"' + "".join("\\%03o" % b for b in data) + '"'


def frame(head, body_type=None, body_text=None, raw_msgdata=None):
    text = "Head { %s }" % head
    if body_type:
        text += " Body { MsgData: %s }" % literal(protoc(body_type, "quote/service.proto", body_text))
    elif raw_msgdata is not None:
        text += " Body { MsgData: %s }" % literal(raw_msgdata)
    envelope = protoc("vexaproto.BaseMsg", "base.proto", text)
    return struct.pack(">I", len(envelope)) + envelope


def head(msg_id, req_id=10001):
    return "ReqID: %d MsgID: %s" % (req_id, msg_id)


DYNA = ("DynaData { TradingDay: 20240103 Time: 93000 HighestPrice: 3.5 LowestPrice: 2.5 LastPrice: 3 Volume: 1000"
        " Amount: 3000.5 BuyPrice: 2.9 BuyPrice: 2.8 BuyVolume: 100 SellPrice: 3.1 SellVolume: 200 SellVolume: 300"
        " OrderDirection: Order_Out LstTrdDate: \"20241231\" SectorSortData { MaxUpInstru: \"00700\" } }"
        " Result: ErrServiceOK Sub: SubOn")
STATIC = ("StaticData { ExchangeID: \"HK\" ExchangeName: \"HKEX\" InstrumentID: \"00700\" InstrumentName: \"T\""
          " Tradetime { Timezone: 8 Pre: 570 Duration: 570 Duration: -30 Duration: -9223372036854775808 Tail: 960 }"
          " PriceDecimalBitNum: 3 }")
KLINE = ("KlineData { TradingDay: 20240103 Time: 1 High: 3.5 Open: 3 Low: 2.5 Close: 3.25 Volume: 100 Amount: 1"
         " TickCount: 9 } KlineData { TradingDay: 20240103 Time: 2 Volume: 9223372036854775807 Amount: 2 }")
MIN = "MinData { Volume: 1000 Amount: 10 } MinData { Price: 1 } MinData { Volume: -9223372036854775808 Amount: 16.5 }"
STATISTICS = "StatisticsData { TradingDay: 20240103 PreClosePrice: 3.5 SplitDate: \"20240101\" SplitDirection: -1 }"

FRAMES = {
    "dyna": frame(head("Msg_Quotation_RspDyna"), "quote.ResponseDyna", DYNA),
    "dyna_pre": frame(head("Msg_Quotation_RspDynaPre"), "quote.ResponseDyna", "DynaData { } DynaData { }"),
    "dyna_post_service_error": frame(head("Msg_Quotation_RspDynaPost"), "quote.ResponseDyna",
                                     "Result: ErrServiceAlreadySubscribe"),
    "kline": frame(head("Msg_Quotation_RspKline"), "quote.ResponseKline", KLINE + " Sub: SubNone"),
    "min": frame(head("Msg_Quotation_RspMin"), "quote.ResponseMin", MIN),
    "min_pre": frame(head("Msg_Quotation_RspMinPre"), "quote.ResponseMin", "MinData { Volume: 5 }"),
    "min_post": frame(head("Msg_Quotation_RspMinPost"), "quote.ResponseMin", "MinData { Amount: 5 }"),
    "tick": frame(head("Msg_Quotation_RspTick"), "quote.ResponseTick", "TickData { ID: 1 Price: 2 } TickData { }"),
    "statistics": frame(head("Msg_Quotation_RspStatistics"), "quote.ResponseStatistics", STATISTICS),
    "mmp": frame(head("Msg_Quotation_RspMMP"), "quote.ResponseMmp", "MmpData { BuyPrice: 1 BuyVolume: 2 SellPrice: 3 }"),
    "static": frame(head("Msg_Quotation_RspStatic"), "quote.ResponseStatic", STATIC),
    "static_missing_name": frame(head("Msg_Quotation_RspStatic"), "quote.ResponseStatic",
                                 "StaticData { ExchangeID: \"HK\" ExchangeName: \"E\" InstrumentID: \"1\""
                                 " Tradetime { Timezone: 8 } }"),
    "instrument_list": frame(head("Msg_Quotation_RspInstrumentList"), "quote.ResponseInstrumentList",
                             "InstrumentData: \"HK|00700\" InstrumentData: \"\" LastUpdateTime: 1 EndID: 50"
                             " HotinstruData { InstrumentId: \"00700\" ExchangeId: \"HK\" Instrumentname: \"T\" }"),
    "inst_status": frame(head("Msg_Quotation_RspInstrumentStatus"), "quote.ResponseInstStatus",
                         "InstStatusData { StatusType: TypeInst_Trade_Pause }"),
    "inst_status_missing": frame(head("Msg_Quotation_RspInstrumentStatus"), "quote.ResponseInstStatus",
                                 "InstStatusData { }"),
    "kline_indicat": frame(head("Msg_Quotation_RspKlineIndicat"), "quote.ResponseKlineIndicat",
                           "IndicatData { Indicattype: Hexmar Id: 8 Direction: TrendDown FormOper: ReduceForm }"),
    "kline_indicat_missing_id": frame(head("Msg_Quotation_RspKlineIndicat"), "quote.ResponseKlineIndicat",
                                      "IndicatData { Indicattype: Hexmar }"),
    "level2": frame(head("Msg_Quotation_RspLevel2"), "quote.ResponseLevel2",
                    "Level2Data { ID: 18446744073709551615 BuyPrice: 1 SellVolume: 2 }"),
    "broker_row": frame(head("Msg_Quotation_RspBrokerRow"), "quote.ResponseBrokerRow",
                        "BrokerRowData { BidRowID: \"1\" BidRowName: \"\" AskRowName: \"b\" }"),
    "heartbeat": frame(head("Msg_Heartbeat", 2), raw_msgdata=b""),
    "client_info": frame(head("Msg_ClientInfoSetRsp", 1), raw_msgdata=b""),
    "request_id": frame(head("Msg_Quotation_ReqDyna"), "quote.ResponseDyna", "DynaData { }"),
    "outside_ranges": frame(head("Msg_LoginReq")),
    "garbage_body": frame(head("Msg_Quotation_RspDyna"), raw_msgdata=b"\x0a\x05\x01"),
    "head_error": frame(head("Msg_Quotation_RspTick") + " Error { Code: 7 Message: \"m\" Source: \"s\" }"),
    "kline_body": protoc("quote.ResponseKline", "quote/service.proto", KLINE),
    "min_body": protoc("quote.ResponseMin", "quote/service.proto", MIN),
    "statistics_body": protoc("quote.ResponseStatistics", "quote/service.proto", STATISTICS),
}

OUT.mkdir(parents=True, exist_ok=True)
for name, data in FRAMES.items():
    (OUT / name).write_bytes(data)
