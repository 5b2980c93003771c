#pragma once

#include "CQuoteFactory.h"
#include "CRankingDays.h"
#include "QuoteCenterTypes.h"
#include "VornQtQuoteDataCenterCommonInfo.h"
#include "kestwidget_export.h"

#include <QObject>
#include <QPointer>

#include <map>
#include <vector>

class CDynaShowInfo;
class CInstrumentListObj;
class CMMPShowInfo;
class CMarketListModel;
class CRequestObj;
class CStaticShowInfo;
class CStatisticsShowInfo;
class CStockShowInfo;
class QTimer;

// Feeds one market quote list: asks the instrument-list manager for the list once, builds
// one model row and one live-quote request object per instrument, and keeps a window of
// rows subscribed: the rows the table reports on screen, or every row of a watch list.
// The window moves by the rows that enter and leave it; hiding the page cancels it and
// showing it requests it again. Every quote record that arrives becomes cell updates of
// the model. A ranking list is ranked again when asked to (its page shown again) and when
// its rows begin a new trading day. GUI thread only.
class KESTWIDGET_EXPORT CMarketListDataControl : public QObject
{
    Q_OBJECT
public:
    explicit CMarketListDataControl(QObject* parent = nullptr);
    // Destroys every request object it made.
    ~CMarketListDataControl() override;

    // The model is the page's; watch-list models also follow the watch list's additions
    // and removals.
    void SetModel(CMarketListModel* model);
    // The first call asks for the list; later calls do nothing.
    void RequestList();
    // A ranking list asks for its ranking anew (the first time: RequestList); its rows follow
    // the new order when it comes. Other lists do nothing.
    void RankAgain();
    // Builds the rows of the list anew (after clearing the earlier ones, their request
    // objects and the window) when `type` is the model's: the first screen's rows at once,
    // a long list's others in short slices from the event loop. A watch list that has rows
    // is matched to the new list in place instead.
    void OnInstrumentUpdate(Market::EMarketType type);
    // Builds the rest of a list being built now.
    void FinishBuild();
    // A watch-list row for a new member, below the pinned rows (at the top when pinned). It
    // joins the window and is requested at once while the window is.
    void AddInstrumentRow(const instrument_key& key);
    // Requests (or cancels) rows [from, to); rows without key or request object are skipped.
    void SubscribeRows(int from, int to, bool cancel);
    // The first window [start, end), requested; nothing when either is negative.
    void FirstSubscribe(int start, int end);
    // Moves the window to [start, end): requests only the rows that entered it and cancels
    // only those that left it.
    void ChangeSubscribeRange(int start, int end);
    // Cancels the window's rows; the window stays for RestoreAllSubscribe.
    void CancelAllSubscribe();
    void RestoreAllSubscribe();
    // A watch-list addition: adds a row when the instrument's market group belongs in the
    // model's watch-list type.
    void OnAddOptional(const instrument_key& key);
    // A pre- (part 0) or after-hours (part 1) snapshot into the pre/post-market columns,
    // when that part is the current trading phase.
    void UpdatePrePostDyna(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common, int part);

    // The request kind of a row: `row` counts the list's rows from 0; in the whole watch
    // list it counts only its Hong Kong rows (-1 for the others).
    static ERequestType RequestKindOf(Market::EMarketType type, bool levelOne, int row);

    int WindowStart() const { return m_start; }
    int WindowEnd() const { return m_end; }
    // The request object of a row's instrument; null when it has none.
    CRequestObj* RequestObject(const instrument_key& key) const;

public Q_SLOTS:
    void RecvStatic_(CStaticShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void ReceiveStatistics_(CStatisticsShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void RecvDyna_(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void RecvStockDetail(CStockShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void RecvMMP(CMMPShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void SltPreDyna(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void SltPostDyna(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);

Q_SIGNALS:
    // The list was (re)built with `count` rows.
    void Signal_Recv_list(int count);
    // A watch list's rows were matched to its new list in place: rows added and removed,
    // and the list's order written into the rows' insertion order.
    void Signal_List_Matched();

private:
    // A watch-list removal: the row goes, and its request object is cancelled and destroyed.
    void OnDelOptional(const instrument_key& key);
    // Rows, request objects and window of an earlier build.
    void Clear();
    // Appends the next `count` rows of the list being built, with their request objects.
    void AppendRows(int count);
    void BuildSlice();
    bool BuildDone() const;
    void EndBuild();
    // A watch list's rows made to hold exactly the listed instruments.
    void Reconcile(const std::vector<instrument_key>& instruments);
    // A new watch-list row at `row`; an instrument the list shows already keeps its row.
    void InsertInstrumentRow(const instrument_key& key, int row);
    bool IsInWindow(int row) const;
    // Makes the instrument's request object of `kind`, connected for the model's type;
    // an object the instrument had is destroyed.
    CRequestObj* MakeRequest(const instrument_key& key, ERequestType kind, bool prePost);
    bool IsWatchList() const;

    QPointer<CMarketListModel> m_model;
    CInstrumentListObj* m_listObj = nullptr;
    struct RowRequest
    {
        CRequestObj* object = nullptr;
        ERequestType kind = REQUEST_LIST_QUOTE;
    };
    std::map<instrument_key, RowRequest> m_requests;
    // When a ranking's rows begin a new trading day, by which the list is ranked again.
    CRankingDays m_rankingDays;
    // The list being built: its instruments, how many have rows, and its state so far.
    std::vector<instrument_key> m_building;
    std::size_t m_built = 0;
    int m_buildHkRows = 0;
    bool m_buildLevelOne = false;
    QTimer* m_buildTimer = nullptr;
    int m_start = -1;
    int m_end = -1;
    bool m_live = false; // the window's rows are requested
    bool m_listRequested = false;
};
