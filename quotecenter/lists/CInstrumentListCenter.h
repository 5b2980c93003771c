#pragma once

#include "CHttpQuoteDataCenter.h"
#include "CRspRiskStockList.h"
#include "QuoteCenterTypes.h"
#include "kestquotecenter_export.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CInstrumentListObj;
class QTimer;
class VornQtQuoteDataCenter;
struct VornQtQuoteDataCenterCommonInfo;
namespace Tavrel::DataModuleQt {
class VornQtDataModuleQuoteResponseInstrumentList;
}

// The instrument lists of the quote center, one per list type (Market::EMarketType): the
// user's watch list (25 whole, 26 US, 27 Hong Kong, 28 other, 29 futures) with its pinned
// top, the selection lists (31 to 33), the sector lists (34 US, 35 Hong Kong), the market
// lists of the quote server (0 to 23), and the sector constituents asked for one at a time.
//
// Construction sends the sector, futures, selection and risk-list requests through the
// manager's own reference-data center; ReqUserMarketList asks for the lists of the
// logged-in user. Requests carry the current broker's token, the empty one before login.
// A refused or failed reply is logged and changes no list.
//
// GUI lists register a CInstrumentListObj per list type (ReqInstrumentList) and are told
// through it of every fill and change of that list.
//
// One manager per process (GetInstance), on the GUI thread; nothing is locked.
class KESTQUOTECENTER_EXPORT CInstrumentListCenter : public QObject
{
    Q_OBJECT
public:
    static CInstrumentListCenter* GetInstance();

    // The quote rights of the current broker's user: level two unless the login reply's
    // level text is "1". Before any login the user counts as level one (logged once), so
    // that a missing right never widens what is shown. Needs no manager; GUI thread.
    static bool IsUserLevelTwo();

    // The watch list and the risk list of the logged-in user.
    void ReqUserMarketList();
    // Does nothing: the market lists come from the quote server.
    void ReqMarketList();

    // Copies the instruments of a list type in list order; false, with out emptied, when
    // the type has no list yet.
    bool GetInstrument(Market::EMarketType type, std::vector<instrument_key>& out) const;
    // 0 before the type's list arrived.
    int GetInstrumentListSize(Market::EMarketType type) const;
    // Whether the watch list holds the instrument; exchanges compared upper-cased.
    bool HasOptional(const QString& exchange, const QString& code) const;

    // Whether the key (all three texts) is pinned to the top of the whole watch list.
    bool GetInstrumentIsTop(const instrument_key& key) const;
    // Number of pinned instruments of a type; 0 when it has none.
    int GetInstrumentTopCount(Market::EMarketType type) const;

    // Adds the instrument to the watch list of its market group and to the whole watch
    // list: at the top when it is pinned, else right after the pinned block. An instrument
    // the watch list already holds is left where it is. Emits Signal_Optional_Size_Change
    // for its group's type, Signal_Add_One_Optional, Signal_Optional_Size_Change for 25.
    void AddOneOptional(const instrument_key& key);
    // Removes the first occurrence (all three texts equal) from each watch list, then emits
    // Signal_Optional_Size_Change for 27, 26, 28, 29 and 25 and Signal_Del_One_Optional.
    void DelOneOptional(const instrument_key& key);
    // Pin to, or unpin from, the top of the instrument's group list and of the whole watch
    // list, in the pinned vectors only: no list changes, nothing is sent. addInstrumentTop
    // puts the key first without looking for it; delInstrumentTop removes its first
    // occurrence, if any.
    void addInstrumentTop(const instrument_key& key);
    void delInstrumentTop(const instrument_key& key);
    // Pin (unpin) a watch-list instrument: the pin changes and the instrument leaves its
    // lists at once (DelOneOptional); 501 ms later it comes back at the top (at the head of
    // the unpinned block) and the order goes to the back end. A further set or cancel of the
    // instrument within the 501 ms replaces the pending step; a DelOneOptional of it within
    // them drops the return, the order is sent all the same. An instrument pinned already
    // (not pinned) is left alone.
    void setOptionalTop(const instrument_key& key);
    void cancelOptionalTop(const instrument_key& key);
    // Whether the instrument is out of the watch list for the pause of a pin or unpin and
    // comes back after it.
    bool IsTopPending(const instrument_key& key) const;

    // Keeps `listObj` under the list type until it is destroyed, and tells it of every
    // fill and change of that list; a list that is there already is told at once. A market
    // list (a type of MarketTypeCodeMap) not there yet is asked of the quote data center; a
    // ranking list is asked for anew every time, and told when its new ranking comes.
    void ReqInstrumentList(Market::EMarketType type, CInstrumentListObj* listObj);

    // Sends the whole watch list and its pinned instruments to the watch-list back end,
    // each as code "." market group ("00700.HKEX"); the reply is only logged on failure.
    // While one order is on its way, further calls send the order once more after its reply.
    void SynTopDataToServer();

    // A drag inside watch list `type` (25 to 29) dropped `moved`, found at row `from`, on
    // row `to`, where `target` stood. Moves it there and to the matching place of list
    // 25, reports the new rows and sends the new order. Other types and rows that do not
    // match the list are ignored.
    void DragSort(Market::EMarketType type, const instrument_key& moved, const instrument_key& target, int from,
                  int to);

    // The instruments of the multi-chart view: up to nine of watch list `type` (25 to 29)
    // from row `start` on, continuing from the list's start when its end comes first.
    // Empty for another type or a row outside the list.
    void UpdateMultiMinKlineList(Market::EMarketType type, int start);
    void GetMultiMinKlineList(std::vector<instrument_key>& out) const;

    // Shows the previous or next instrument of the list of the page-step manager's current
    // market, wrapping at the ends. Nothing happens without a current market's list or when
    // the shown instrument (exchange and code) is not in it.
    void RollUp();
    void RollDown();

    // Asks for the constituents of a sector ("USSECTOR" or "HKSECTOR"); they arrive as
    // Signal_Const_Stock_List_Update. Only the answer to the latest call is passed on.
    void ReqConstStockList(const instrument_key& sector);

Q_SIGNALS:
    void Signal_Instrument_Index_Change(const instrument_key& key, int index);
    void Signal_Instrument_Index_Change_ex(const instrument_key& key, Market::EMarketType type, int index);
    void Signal_Optional_Size_Change(Market::EMarketType type, int size);
    void Signal_Add_One_Optional(const instrument_key& key);
    void Signal_Del_One_Optional(const instrument_key& key);
    void Signal_Const_Stock_List_Update(const std::vector<instrument_key>& keys);

protected:
    // Sends the construction requests. The process-wide manager comes from GetInstance.
    explicit CInstrumentListCenter(QObject* parent = nullptr);
    ~CInstrumentListCenter() override;

private Q_SLOTS:
    void SltBoardList(int code, const std::string& message);
    void SltQHList(int code, const std::string& message);
    void SltSelectLists(int code, const std::string& message);
    void SltRiskStockList(int code, const std::string& message);
    void SltOptionalLists(int code, const std::string& message);
    void SltBoardStocks(int code, const std::string& message);

private:
    using List = std::vector<instrument_key>;

    void ReqRiskStockList();
    // A one-shot instrument list of the quote server for a market list type.
    void RequestMarketList(Market::EMarketType type);
    void RecvMarketList(Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseInstrumentList* reply,
                        const VornQtQuoteDataCenterCommonInfo& info);
    // The pending return of a set or cancel: made (its timer not started), or ended early.
    QTimer* MakePendingTop(const instrument_key& key);
    void DropPendingTop(const instrument_key& key);
    void FinishPendingTop(const instrument_key& key);
    // Takes a pinned or unpinned instrument out of the lists for the pause of its return.
    void PinPause(const instrument_key& key);
    // Takes the instrument out of every watch list and tells it, as DelOneOptional does.
    void RemoveOptional(const instrument_key& key);
    // Every fill or change of a type's list ends here.
    void ListChanged(Market::EMarketType type);
    void SetList(Market::EMarketType type, List list);
    void Roll(int step);

    // The watch list of the instrument's market group (26 to 29).
    static Market::EMarketType OptionalTypeOf(const instrument_key& key);
    // The instrument as the watch-list back end names it: "0700" of HKSE is "00700.HKEX".
    static std::string OptionalSymbol(const instrument_key& key);

    CHttpQuoteDataCenter m_httpCenter;
    std::map<Market::EMarketType, List> m_lists;
    std::map<Market::EMarketType, List> m_tops; // pinned instruments, most recently pinned first
    List m_multiMinKline;
    // As the back end last sent them; no caller reads them through the manager.
    List m_futures;
    std::map<std::string, CRspRiskStockList::StRiskStock> m_riskStocks;

    // A set or cancel waiting to return its instrument to the watch list.
    struct PendingTop
    {
        QTimer* timer = nullptr;
        bool reinsert = true;
    };
    std::map<instrument_key, PendingTop> m_pendingTops;
    std::map<Market::EMarketType, std::vector<QPointer<CInstrumentListObj>>> m_listObjs;
    QPointer<VornQtQuoteDataCenter> m_quoteCenter; // connected for market-list answers
    std::map<uint64_t, Market::EMarketType> m_marketListRequests; // request id to market list type

    std::map<long long, Market::EMarketType> m_boardRequests; // request id to sector list type
    long long m_optionalListsReqId = -1;
    // The watch-list order: one post at a time, and whether a newer one waits for its reply.
    bool m_orderSending = false;
    bool m_orderAgain = false;
    long long m_constStockReqId = -1;
};
