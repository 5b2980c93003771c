#pragma once

#include "VexaDataModuleQuoteDefine.h"
#include "VornQtDataModuleReponseBase.h"
#include "VornQtDataModuleResponseQuoteContentBase.h"
#include "vornqtdatamodulemarket_export.h"

#include <list>

class VornQtDataModuleMarket;

namespace Tavrel::DataModuleQt {

// Base of every quote reply: the subscription type and service result the server reported,
// and the reply's content records in the server's row order. The reply owns its records;
// the pointers it hands out stay valid while the reply lives and is not cleared.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleResponseQuoteBase : public VornQtDataModuleReponseBase
{
public:
    using ContentList = std::list<VornQtDataModuleResponseQuoteContentBase*>;

    VornQtDataModuleResponseQuoteBase();
    // Copies the head, sub type and service error of `other` (none when null); no records.
    explicit VornQtDataModuleResponseQuoteBase(const VornQtDataModuleResponseQuoteBase* other);
    // Copy and assignment at this level cover the head only; each kind copies its records.
    VornQtDataModuleResponseQuoteBase(const VornQtDataModuleResponseQuoteBase& other);
    VornQtDataModuleResponseQuoteBase& operator=(const VornQtDataModuleResponseQuoteBase& other);
    ~VornQtDataModuleResponseQuoteBase() override;

    bool HasError() const override;
    QString ToString() const override;
    // Fills the reply from a decoded internal reply; every kind overrides it.
    virtual void FillDataWithData(void* data);

    DataModule::Quote::VexaDataModuleQuoteSubType GetSubType() const;
    void SetSubType(const DataModule::Quote::VexaDataModuleQuoteSubType& subType);
    DataModule::Quote::VexaDataModuleQuoteServiceError GetServiceError() const;
    void SetServiceError(const DataModule::Quote::VexaDataModuleQuoteServiceError& serviceError);

    ContentList GetResponseContentList() const;
    // The first record, without copying the list; null when there is none.
    VornQtDataModuleResponseQuoteContentBase* GetFirstContentItem() const
    {
        return m_contentList.empty() ? nullptr : m_contentList.front();
    }
    // The reply takes ownership of `item`; a null item is ignored.
    void AddContentItem(VornQtDataModuleResponseQuoteContentBase* item);
    void AddFrontContentItem(VornQtDataModuleResponseQuoteContentBase* item);
    void RemoveLastItem();
    void Clear();

protected:
    // Takes sub type and service error from a decoded internal quote reply; null changes nothing.
    void FillCommonInfo(void* data);
    // FillDataWithData for a caller that discards the internal reply right after (the codec):
    // the reply may then take the internal reply's rows instead of copying them, so the
    // internal reply is left emptied. By default it fills by copying.
    virtual void TakeDataFromData(void* data);
    // Before a decoded internal reply (`data`) reads its body: the reply empties itself and has
    // the rows read straight into records of its own, for the TakeDataFromData that follows.
    // False, with nothing changed, where the internal reply cannot hand its rows over.
    virtual bool ReceiveRowsFrom(void* data);
    friend class ::VornQtDataModuleMarket;

    const ContentList& ContentItems() const { return m_contentList; }

    // Records of a reply its owner is done with, lent by the codec to the filling under way:
    // the filling overwrites those of its kind instead of allocating records anew, and the
    // codec deletes whatever is left once the filling is done.
    ContentList& SpareRecords() { return m_spareRecords; }

private:
    void DeleteSpareRecords();

    DataModule::Quote::VexaDataModuleQuoteSubType m_subType{};
    DataModule::Quote::VexaDataModuleQuoteServiceError m_serviceError{};
    ContentList m_contentList;
    ContentList m_spareRecords; // empty outside the codec's filling
};

} // namespace Tavrel::DataModuleQt
