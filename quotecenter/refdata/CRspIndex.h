#pragma once

#include "CHttpResponse.h"
#include "Index.h"
#include "kestquotecenter_export.h"

#include <QMap>
#include <QString>

#include <map>

// The world-index quotes, read from the service's text of script variable assignments
//
//     var hq_str_usr_dji="<name>,<last>,<rate>,<time>,<change>,...";
//
// one variable per index, fields at fixed positions. The body is in the code page that
// the deployment setting "indexTextCodec" names (GBK unless set); the records hold UTF-8.
//
// A reply replaces the record of each index whose variable it holds and keeps the others,
// so the status bar goes on showing the last good quotes. Status is 0 after a reply that
// held at least one of the six variables, and -1 with the reason after one that held none.
class KESTQUOTECENTER_EXPORT CRspIndex : public CHttpResponse
{
public:
    CRspIndex();
    CRspIndex(const CRspIndex& other);
    CRspIndex(CRspIndex&& other) noexcept;
    CRspIndex& operator=(const CRspIndex& other);
    CRspIndex& operator=(CRspIndex&& other) noexcept;
    ~CRspIndex() override;

    // A copy of the record of type; a default record when no reply has held its variable.
    Index::StIndex GetIndex(Index::IndexType type) const;
    bool HasIndex(Index::IndexType type) const;

protected:
    void Parse(const std::string& body, const CHttpRequest* request) override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;

private:
    // Every variable assignment of text as name -> value; a name met again takes its
    // last value.
    void CStrExtract(QString text, QMap<QString, QString>& assignments);

    QMap<QString, Index::StIndexPos> m_mapPos;
    std::map<Index::IndexType, Index::StIndex> m_mapIndex;
};
