/*
 * Shows the record pages' short notices and decides whether a query's answer may be used.
 * RecordReplyAccepted returns true silently for an accepted reply; on every other path it logs,
 * shows a failure toast and returns false.
 */
#include "RecordToast.h"

#include "CHttpResponse.h"
#include "CStyleConfig.h"
#include "CToast.h"
#include "WidgetLog.h"

#include <QDebug>
#include <QWidget>

void ShowRecordToast(QWidget* over, bool success, const QString& text, const QString& objectName, QWidget* owner)
{
    constexpr int kSeconds = 3;
    auto* toast = new CToast(owner);
    toast->setObjectName(objectName);
    const CStyleConfig* style = CStyleConfig::GetInstance();
    toast->SetIcon(success ? style->IconToastSuccess() : style->IconToastFail());
    toast->SetText(text);
    // Sized to its text first, because the centring below uses the toast's own rectangle.
    toast->adjustSize();
    toast->move(over->mapToGlobal(over->rect().center()) - toast->rect().center());
    toast->ShowFor(kSeconds);
}

bool RecordReplyAccepted(QWidget* over, const QString& query, int errorCode, const std::string& errorMsg,
                         const CHttpResponse* reply, const QString& toastName)
{
    std::string why;
    // The transport error is looked at first, so a reply object present beside an error code is
    // not consulted.
    if (errorCode != 0) {
        why = errorMsg;
        qCDebug(lcKestRecords).noquote() << query << "query failed with code" << errorCode;
    } else if (!reply) {
        // No reason is known here, so the toast carries only the failure line.
        qCWarning(lcKestRecords).noquote() << query << "query answered without its reply object";
    } else if (reply->Accepted()) {
        return true;
    } else {
        why = reply->message;
        qCDebug(lcKestRecords).noquote() << query << "query refused with status" << reply->status;
    }
    ShowRecordToast(over, false, query + QStringLiteral("查询失败\n") + QString::fromStdString(why), toastName, over);
    return false;
}
