#pragma once

#include "kestwidget_export.h"

#include <QString>

#include <string>

class CHttpResponse;
class QWidget;

// A three-second toast of the record pages over the middle of the widget it speaks of: the
// success or failure icon and the text (plain). It deletes itself when its time is up; with
// an owner it also goes with the owner, so that it never outlives the page it speaks for.
KESTWIDGET_EXPORT void ShowRecordToast(QWidget* over, bool success, const QString& text, const QString& objectName,
                                       QWidget* owner = nullptr);

// The one rule for the answer of a page's query: only an accepted reply (status 0) may
// change what the page shows. Anything else (a failed transfer, no reply object, a refused
// reply, negative statuses included) leaves the page as it is and is told in a failure
// toast over it, owned by it: "<query>查询失败" over the reason, the transport's text or the server's.
KESTWIDGET_EXPORT bool RecordReplyAccepted(QWidget* over, const QString& query, int errorCode,
                                           const std::string& errorMsg, const CHttpResponse* reply,
                                           const QString& toastName);
