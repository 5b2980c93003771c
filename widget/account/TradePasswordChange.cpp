/*
 * Gives the password dialogs a local check, a request filler and a way to wipe secrets.
 */
#include "TradePasswordChange.h"

#include "CGetTradeClientToken.h"
#include "CReqChgPwd.h"
#include "CUserMngCenter.h"


namespace TradePasswordChange {

// The overwrite must come first: clear only drops the length, and filling to the same size reuses
// the buffer.
void Forget(std::string& secret)
{
    secret.assign(secret.size(), '\0');
    secret.clear();
}

QString CheckEntries(const QString& oldPwd, const QString& newPwd, const QString& confirm)
{
    if (oldPwd.isEmpty())
        return QStringLiteral("原密码不能为空！");
    if (newPwd.isEmpty())
        return QStringLiteral("新密码不能为空！");
    if (confirm.isEmpty())
        return QStringLiteral("确认密码不能为空！");
    // Compared only once all three are non-empty, so an empty entry gets its own message.
    if (confirm != newPwd)
        return QStringLiteral("两次新密码输入不一致！");
    return {};
}

void FillChgPwd(CReqChgPwd& request, const QString& oldPwd, const QString& newPwd)
{
    request.new_pwd = newPwd.toStdString();
    request.old_pwd = oldPwd.toStdString();
    request.token = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().token;
    request.tradeToken = CGetTradeClientToken::GetInstance()->GetTradeClientToken();
}

} // namespace TradePasswordChange
