#!/usr/bin/env python3
"""Writes the seed corpus of trade_response_classes: for every trade response class the
replies its back end sends (as the reply keys read them), each file being one byte that
picks the class, in the order of the call table, followed by the reply body.

File names are <response class>.<shape>; the trade center tests check that each file's
first byte picks the class it is named after, so rerun this after the table changes.

Run from anywhere: python3 fuzz/tradecenter/make_trade_response_corpus.py
"""
import json
import pathlib
import re

HERE = pathlib.Path(__file__).resolve().parent
TABLE = HERE.parent.parent / "tradecenter" / "TradeCallTable.cpp"
OUT = HERE / "corpus" / "trade_response_classes"


def ok(data=None, message="成功"):
    reply = {"status": 0, "message": message}
    if data is not None:
        reply["data"] = data
    return reply


def refused(status=1, message="操作失败"):
    return {"status": status, "info": message, "data": {}}


def page(total="2", page_sum="1", number="1", size="100"):
    return {"total": total, "page_sum": page_sum, "page": number, "page_size": size}


ICON = {"level": "A", "loan_percent": "50"}

ORDER = {
    "order_no": "20240529000123", "bs_flag": "B", "bs_desc": "买入", "order_type": "L",
    "order_type_desc": "限价单", "input_channel": "PC", "order_status": "FLL", "order_status_desc": "全部成交",
    "order_sub_status": "", "reject_reason": "", "create_time": "2024-05-29 09:31:02",
    "updated_time": "2024-05-29 09:31:05", "symbol": "00700", "name": "腾讯控股", "exchange": "HKEX",
    "market": "HK", "level": "1", "ei": "0", "ccy": "HKD", "ccy_name": "港币", "price": "368.200", "qty": "100",
    "exec_price": "368.200", "exec_qty": "100", "outstand_qty": "0", "avail_sell_qty": "100", "enable_cancel": "0",
    "tif": "DAY", "icon": ICON,
}

ORDER_IB = {k: ORDER[k] for k in (
    "order_no", "bs_flag", "bs_desc", "order_type", "order_type_desc", "exchange", "order_status",
    "order_status_desc", "create_time", "updated_time", "ccy", "price", "qty", "exec_price", "exec_qty",
    "outstand_qty", "enable_cancel", "symbol", "name", "market", "level", "ei")}
ORDER_IB.update({"symbol": "AAPL", "exchange": "NASDAQ", "ccy": "USD", "order_type": "LMT", "price": "189.5"})

ORDER_ST = {k: ORDER[k] for k in (
    "order_no", "bs_flag", "bs_desc", "order_type", "order_type_desc", "order_status", "order_status_desc",
    "create_time", "updated_time", "price", "qty", "exec_price", "exec_qty", "outstand_qty", "enable_cancel",
    "tif", "reject_reason", "symbol", "exchange", "name", "market", "ei", "ccy", "ccy_name")}
ORDER_ST.update({"uic": "211", "asset_type": "Stock", "total_amount": "36820.00", "order_type": "Limit",
                 "future_type": "", "contract_unit": "1", "loss_price": ""})

CASH = {"id": "3312", "type": "1", "title": "入金", "money": "10000.00", "status": "Y",
        "create_time": "2024-05-20 14:02:11", "ccy": "HKD"}

IPO_OFFER = {
    "exchange_code": "HKEX", "product_code": "09988", "id": "88", "name": "新股甲", "ccy": "HKD",
    "info_url": "https://example.com/ipo/88", "interest_rate": "3.5", "interest_day": "7", "charge": "100",
    "loan_charge": "50", "issued_shares": "50000000", "issue_price_range": "10.00-12.00",
    "listing_date": "2024-06-10", "allot_date": "2024-06-07", "allot_price": "", "max_margin_ratio": "90",
    "remark": "", "start_time": "2024-05-30 09:00", "close_time": "2024-06-04 12:00",
    "margin_close_time": "2024-06-03 17:00", "other_loan_ratio": "80,90", "allow_web_cancel": "1",
    "waive_web_charge": "0", "other_info_url": "", "eipo": "1", "close_time_eipo": "2024-06-04 09:00",
    "app_start_time": "05-30 09:00", "app_close_time": "06-04 12:00", "app_listing_date": "06-10",
    "app_true_listing_date": "2024-06-10", "app_allot_date": "06-07", "app_margin_close_time": "06-03 17:00",
    "remaining_days": "5", "remaining": "5天", "company_url": "https://example.com/co",
    "qty_list": [{"id": "1", "qty": "200", "amount": "2424.19"}, {"id": "2", "qty": "400", "amount": "4848.38"}],
}

IPO_FINISHED = {
    "id": "70", "ipo_id": "66", "exchange_code": "HKEX", "product_code": "02015", "broker": "Kest", "name": "旧股",
    "ccy": "HKD", "price": "8.50", "max_margin_ratio": "90", "start_time": "2024-04-01 09:00",
    "close_time": "2024-04-04 12:00", "allot_date": "2024-04-08", "listing_date": "2024-04-10", "charge": "100",
    "loan_charge": "50", "interest_rate": "3.5", "interest_day": "7", "info_url": "https://example.com/ipo/66",
    "remark": "", "created_time": "2024-03-28", "allow_web_cancel": "0", "true_listing_date": "2024-04-10",
    "true_price_range": "8.50", "stock_level": "1", "market": "主板",
}

IPO_ORDER = {
    "ipo_id": "88", "name": "新股甲", "symbol": "09988", "exchange_code": "HKEX", "apply_qty": "400",
    "actual_qty": "0", "price": "12.00", "apply_amt": "4848.38", "loan_amt": "0", "listing_date": "2024-06-10",
    "allot_date": "2024-06-07", "status": "1", "refund_amt": "0", "close_time": "2024-06-04 12:00",
    "apply_date": "2024-05-30", "interest": "0", "frozen_date": "2024-06-04", "ipo_status": "1",
    "process_status": "0", "created_time": "2024-05-30 10:11", "true_listing_date": "", "allow_web_cancel": "1",
    "updated_time": "2024-05-30 10:11", "cancel_time": "",
}

PRODUCT = {"symbol": "00700", "name": "腾讯控股", "name_en": "TENCENT", "exchange": "HKEX", "market": "HK",
           "ccy": "3", "qty": "100", "rate": "1", "avg_cost": "350.1", "avail_sell_qty": "100",
           "loan_percent": "50", "margin_value": "17500", "icon": ICON}

SHAPES = {
    "CRspCashIO": {"list": ok({"list": [CASH, dict(CASH, id="3313", type="2", title="出金", status="rej")]}),
                   "empty": ok({"list": []})},
    "CRspCashIOST": {"list": ok({"list": [dict(CASH, ccy="USD", status="D"), dict(CASH, type="2", status="N")]})},
    "CRspCashIn": {"ok": ok(), "refused": refused(2, "金额有误")},
    "CRspCashOut": {"ok": ok(), "refused": refused(3, "可提金额不足")},
    "CRspInApply": {"ok": ok()},
    "CRspPayRechargeAuth": {"ok": ok()},
    "CRspCashInfo": {"list": ok({"list": [{
        "username": "Kest Securities Ltd", "account": "012-345-678", "bank": "HSBC", "bank_code": "004",
        "address": "1 Queen's Road Central", "us_bank_no": "U-1", "hk_bank_no": "H-1",
        "ccy_type": [{"id": "1", "name": "港币"}, {"id": "2", "name": "美元"}],
        "mode": [{"id": "0", "name": "网银转账"}, {"id": "1", "name": "支票"}]}]})},
    "CRspCashPosition": {"list": ok({"username": "chan", "list": [
        {"ccy": "HKD", "ccy_name": "港币", "avail_amt": "10000.00"},
        {"ccy": "USD", "ccy_name": "美元", "avail_amt": "500.00"}]})},
    "CRspCashInfoST": {"unfunded": ok({"first_login": "1", "has_cash_in": "0", "notice": "请先入金",
                                       "info": [{"label": "IBAN", "name": "DK5000400440116243", "remark": ""}]})},
    "CRspInfoST": {"bank": ok({"username": "Chan Tai Man", "iban": "DK5000400440116243", "country": "Denmark",
                               "city": "Copenhagen", "account": "116243", "bank": "Saxo Bank", "bic": "SAXODKKK",
                               "address": "Philip Heymans Alle 15"})},
    "CRspAccountsST": {"list": ok({"list": [{
        "uid": "9", "account_id": "1234567", "account_key": "K", "account_type": "Normal", "client_id": "C9",
        "creation_date": "2024-01-02", "currency": "USD", "created_time": "2024-01-02 10:00"}]})},
    "CRspCcyexchangesIB": {"page": ok({
        "total_avail_cash": "1000.50", "is_summer_time": "1", "arrears": "-20.00", "base_ccy": "HKD",
        "cash": [{"currency": "HKD", "value": "-20.00", "name": "港币"},
                 {"currency": "USD", "value": "1000.50", "name": "美元"}],
        "sections": [{"currency": "USD", "name": "美元", "options": [{"ccy": "HKD", "ccy_name": "港币"},
                                                                     {"ccy": "CNH", "ccy_name": "离岸人民币"}]},
                     {"currency": "HKD", "name": "港币", "options": [{"ccy": "USD", "ccy_name": "美元"}]}]})},
    "CRspCcyordersIB": {"list": ok({
        "in": [{"ccy": "HKD", "name": "港币"}], "out": [{"ccy": "USD", "name": "美元"}],
        "list": [{"order_no": "X1", "from_ccy": "USD", "from_ccy_name": "美元", "to_ccy": "HKD",
                  "to_ccy_name": "港币", "from_amount": "100", "to_amount": "781.23",
                  "created_time": "2024-05-29 10:00", "updated_time": "2024-05-29 10:01", "rate": "7.8123",
                  "direction": "1"}]})},
    "CRspCcyrateIB": {"rate": ok({"rate": "7.8123"})},
    "CRspSwapIB": {"order": ok({"order_no": "SW20240529001"}), "refused": refused(7, "汇率已变")},
    "CRspInstantRepayIB": {"terms": ok({"ccy": "USD", "amount": "2.56", "rate": "7.8123"})},
    "CRspIndexIB": {"ok": ok()},
    "CRspIPOLists": {"offers": ok({"list": [IPO_OFFER, dict(IPO_OFFER, product_code="02015", id="89", qty_list=[])]})},
    "CRspIPOFinishLists": {"page": ok({"page_info": page("1"), "list": [IPO_FINISHED]})},
    "CRspIPOOrders": {"page": ok({"page_info": page(), "list": [IPO_ORDER, dict(IPO_ORDER, ipo_id="66")]})},
    "CRspIPOAdd": {"ok": ok(), "refused": refused(4, "已截止认购")},
    "CRspIPOCancel": {"ok": ok()},
    "CRspTradeSetting": {"settings": ok({
        "currency_list": [{"code": "HKD", "value": "港币"}, {"code": "USD", "value": "美元"},
                          {"code": "CNY", "value": "人民币"}],
        "commission": [{"exchange": "Stock.HKEX", "data": {"commission": "0.0003", "min_other": "0", "min_com": "3"}},
                       {"exchange": "Stock.US", "data": {"commission": "0.005", "min_other": "0", "min_com": "1"}},
                       {"exchange": "ContractFutures.HSIndices",
                        "data": {"commission": "30", "min_other": "10", "min_com": "30"}}]})},
    "CRspMessageListsST": {"list": ok({"list": [{"id": "7", "title": "通知", "content": "账户已开通",
                                                 "created_time": "2024-05-29 08:00", "type": "1"}]})},
    "CRspReadST": {"ok": ok()},
    # Login, verification and passwords.
    "CRspClientAuth": {"token": ok({"tradeToken": "tt-1", "random_code": "4821"})},
    "CRspClientAuthIB": {"token": ok({"tradeToken": "tt-ib"})},
    "CRspClientAuthST": {"token": ok({"tradeToken": "tt-st"}), "expired": refused(1101, "登录已失效")},
    "CRspClient2ndAuth": {"token": ok({"tradeToken": "tt-2"})},
    "CRspvalidateIDCard": {"token": ok({"tradeToken": "tt-id"})},
    "CRspInitialPwdIB": {"token": ok({"tradeToken": "tt-init-ib"})},
    "CRspInitialPwdST": {"token": ok({"tradeToken": "tt-init-st"})},
    "CRspChgPwd": {"ok": ok()},
    "CRspChgPwdIB": {"ok": ok()},
    "CRspChgPwdST": {"ok": ok()},
    "CRspForgetPwd": {"ok": ok()},
    "CRspResetPwd": {"ok": ok()},
    "CRspVerify": {"ok": ok()},
    "CRspVerifySms": {"ok": ok()},
    "CRspHsgtUpgrade": {"ok": ok()},
    "CRspIsOpenIB": {"ok": ok(), "closed": refused(1, "未开户")},
    "CRspImageCode": {"image": ok({"image_code": "data:image/png;base64,iVBORw0KGgo="})},
    "CRspUserIndexInfo": {"info": ok({"set_trade_pwd": "1", "saxo_login": "0", "trade_account": "80001234",
                                      "saxo_login_url": "https://example.com/saxo"})},
    "CRspOpenCount": {"accounts": ok({"recommend_broker": "KestInternational", "account_lists": [
        {"uid": "9", "status": "1", "account_type": "1", "broker": "KestHongKong", "broker_name": "香港",
         "trade_account": "80001234", "open_url": "https://example.com/open", "status_num": 3},
        {"uid": "9", "status": "0", "account_type": "2", "broker": "KestSaxo", "broker_name": "盛宝",
         "trade_account": "", "open_url": "", "status_num": 0.5}]})},
    # Orders.
    "CRspOrderAdd": {"order": ok({"order_no": "20240529000123", "order_status": "NEW"})},
    "CRspOrderAddIB": {"order": ok({"order_no": "IB123"})},
    "CRspOrderAddST": {"order": ok({"order_no": "ST123"})},
    "CRspPlOrderAddST": {"order": ok({"order_no": "ST124"})},
    "CRspOrderActionCancel": {"ok": ok()},
    "CRspOrderActionCancelIB": {"ok": ok()},
    "CRspOrderActionCancelST": {"ok": ok()},
    "CRspOrderActionUpdate": {"ok": ok()},
    "CRspOrderCharge": {"charge": ok({"charge": "118.36", "charges": [
        {"name": "佣金", "amt": "100.00"}, {"name": "印花税", "amt": "18.36"}]})},
    "CRspOrderDetail": {"detail": ok(dict({k: v for k, v in ORDER.items() if k not in ("icon", "avail_sell_qty")},
                                          charge="118.36",
                                          charge_info=[{"name": "佣金", "name_en": "Commission", "amt": "100.00"}]))},
    "CRspOrderDetailIB": {"detail": ok(dict(ORDER_IB, tif="DAY", ccy_name="美元"))},
    "CRspOrderDetailST": {"detail": ok(dict(ORDER_ST, uic="211"))},
    # Order lists.
    "CRspTodayOrder": {"list": ok({"list": [ORDER]})},
    "CRspTodayOrderIB": {"list": ok({"list": [ORDER_IB]})},
    "CRspTodayOrderST": {"linked": ok({"list": [
        dict(ORDER_ST, order_no="L1", order_status="NEW", related_orders=["F1"]),
        dict(ORDER_ST, order_no="F1", order_type="StopLimit", related_orders=[])]})},
    "CRspHistOrder": {"page": ok({"page_info": page(), "list": [dict(ORDER, enable_cancel="1")]})},
    "CRspHistoryOrderIB": {"page": ok({"page_info": page("1"), "list": [ORDER_IB]})},
    "CRspHistoryOrderST": {"list": ok({"list": [ORDER_ST]})},
    # Positions.
    "CRspPortfolIO": {"positions": ok({
        "account_type": "1", "total_asset_cash": "150000.00", "total_cash": "100000.00",
        "total_avail_cash": "90000.00", "total_uncleared_cash": "0", "rate": "0.92", "usd_cny_rate": "7.10",
        "hkd_cny_rate": "0.91", "avail_cash_hkd": "90000.00", "avail_cash_usd": "0", "td_profit_loss": "120.5",
        "avail_pp": "180000", "used_pp": "0", "os_buy": "0", "ipo_hold": "0", "total_mkt_value": "36820",
        "total_profit_loss": "1810", "total_profit_loss_ratio": "5.17", "ipo_pending": "0",
        "first_threshold": "1.2", "second_threshold": "1.1", "third_threshold": "1.0", "safe_threshold": "1.5",
        "used_margin_value": "0", "total_margin_value": "17500", "products": [PRODUCT]})},
    "CRspPortfolioIB": {"positions": ok({
        "first_threshold": "1.2", "second_threshold": "1.1", "safe_grade": "A", "accrued_cash": "0",
        "arrears_amount": "0", "base_ccy": "USD", "limit": "10000", "is_summer_time": "1",
        "total_asset_cash": "5000", "total_avail_cash": "1000", "avail_pp": "2000", "day_wind": "0",
        "night_wind": "0", "margin": "0", "min_margin_amount": "0", "total_mkt_value": "4000",
        "total_mkt_value_s": "0", "arrears": "0", "total_pl": "12",
        "products": [{"exchange": "NASDAQ", "ccy": "USD", "rate": "1", "pl": "12", "qty": "20", "symbol": "AAPL",
                      "avg_cost": "189", "last_price": "189.6", "name": "苹果", "market": "US", "ei": "0"}],
        "cash": [{"currency": "USD", "name": "美元", "value": "1000"}, {"currency": "HKD", "name": "港币",
                                                                     "value": "-20"}]})},
    "CRspPortfolioST": {"positions": ok({
        "unrealized_margin_pl": "10", "unrealized_margin_open_pl": "10", "unrealized_margin_close_pl": "0",
        "first_threshold": "1.2", "second_threshold": "1.1", "base_ccy": "USD", "base_ccy_name": "美元",
        "total_asset_cash": "5000", "total_cash": "3000", "total_avail_cash": "2500", "total_uncleared_cash": "0",
        "total_avail_margin": "2500", "cost_to_close": "3", "margin_pct": "0.1", "used_margin_value": "500",
        "margin_available_for_trading": "2000", "total_mkt_value": "2000", "is_summer_time": "1",
        "products": [{"uic": "211", "asset_type": "CfdOnStock", "exchange": "NASDAQ", "pl": "10", "qty": "10",
                      "symbol": "AAPL", "avg_cost": "189", "last_price": "190", "name": "苹果", "market": "US",
                      "ei": "0", "ccy": "USD", "rate": "1", "contract_unit": "1", "future_type": "",
                      "future_initial": ""}]})},
    "CRspPortfolIOSymbol": {"figures": ok({"avail_sell_qty": "100", "avail_pp": "180000", "usd_hkd_rate": "7.81",
                                           "avail_cash_usd": "0", "avail_cash_hkd": "90000.00",
                                           "total_avail_cash": "90000.00"})},
    "CRspPortfolioSymbolIB": {"figures": ok({"ccy": "USD", "avail_sell_qty": "20", "total_avail_cash": "1000",
                                             "total_cash": "1000", "avail_pp": "2000", "avail_short_qty": "0"})},
    "CRspPortfolioSymbolST": {"figures": ok({
        "avail_sell_qty": "10", "avail_cfd_qty": "10", "backhand_qty": "0", "backhand_cfd_qty": "0",
        "total_avail_cash": "2500", "total_avail_margin": "2500", "ccy": "USD", "trade_as_cfd": "1",
        "leverage_ratio": "5", "loan_percent": "20", "uic": "211", "total_avail_margin_pp": "12500",
        "total_avail_margin_pp_cfd": "12500", "total_avail_cash_pp": "2500", "used_margin_value": "500",
        "has_pending_order": "0", "has_cfd_pending_order": "0", "has_stop_limit": "0", "has_cfd_stop_limit": "0",
        "comex_info": {"initial": "5000"}})},
}


def table_order():
    calls = re.findall(r"TRADE_CALL\(\s*CReq\w*\s*,\s*(CRsp\w+)", TABLE.read_text())
    if len(calls) != 68:
        raise SystemExit("expected 68 calls in %s, found %d" % (TABLE, len(calls)))
    return calls


def main():
    order = table_order()
    missing = sorted(set(order) - set(SHAPES))
    extra = sorted(set(SHAPES) - set(order))
    if missing or extra:
        raise SystemExit("no shape for %s; unknown classes %s" % (missing, extra))
    OUT.mkdir(parents=True, exist_ok=True)
    for old in OUT.iterdir():
        old.unlink()
    for row, cls in enumerate(order):
        for shape, reply in SHAPES[cls].items():
            body = json.dumps(reply, ensure_ascii=False, separators=(",", ":")).encode()
            (OUT / ("%s.%s" % (cls, shape))).write_bytes(bytes([row]) + body)
    print("wrote %d files to %s" % (sum(len(s) for s in SHAPES.values()), OUT))


if __name__ == "__main__":
    main()
