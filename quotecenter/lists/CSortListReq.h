#pragma once

#include "QuoteCenterTypes.h"
#include "VornQtQuoteDataCenterCommonInfo.h"
#include "VornQtQuoteDataCenterReplyTypes.h"
#include "kestquotecenter_export.h"

#include <QObject>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// Market lists sorted by the quote server: Request turns a list type, a column key and a
// direction into a one-shot instrument-list request at the quote data center, and the
// answer to the latest request comes back as Signal_RecvSortList with the instruments in
// the server's order. Answers to earlier requests, and those of other requesters, are
// dropped. InitSortMap installs the column-key to sort-field table; a key without a field
// sends nothing.
//
// One instance per process (GetInstance), on the GUI thread, made after the quote library's
// entry object has run Init.
class KESTQUOTECENTER_EXPORT CSortListReq : public QObject
{
    Q_OBJECT
public:
    static CSortListReq* GetInstance();

    void InitSortMap(const std::unordered_map<int, std::string>&& sortMap);
    // order: 0 ascending, 1 descending; sent as it is.
    void Request(Market::EMarketType type, int key, int order);

Q_SIGNALS:
    // The vector is valid while the signal is delivered.
    void Signal_RecvSortList(const std::vector<instrument_key>& keys, Market::EMarketType type, int key, int order);

private Q_SLOTS:
    void RecvInstrumentList(VornQtDataModuleQuoteResponseInstrumentList* reply,
                            VornQtQutoteDataCenterResponseInfo info);

private:
    CSortListReq();
    ~CSortListReq() override;
    // Connects to the entry object's data center unless connected; false when there is none.
    bool Connect();

    // What a request asked for.
    struct Asked
    {
        Market::EMarketType type = Market::NYSE_LIST;
        int key = 0;
        int order = 0;
    };

    uint64_t m_lastReqId = 0;
    int m_sortKey = 0;
    Market::EMarketType m_type = Market::NYSE_LIST;
    int m_order = 0;
    std::unordered_map<int, std::string> m_sortMap;
    // The latest request sent: its answer is read and labelled by it, also after a later
    // call with a key that sent nothing.
    Asked m_sent;
    bool m_connected = false;
};
