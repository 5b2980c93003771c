#pragma once

#include "BasePopupWnd.h"
#include "kestwidget_export.h"

#include <QString>

#include <string>

class OrderPrompt;

// "温馨提示 — 确定撤销该笔认购申请吗?": revokes one new-share application. It closes as
// soon as the request is sent; the answer shows in a notice of its own for three seconds,
// and a revocation that succeeds refreshes the trade page shown.
class KESTWIDGET_EXPORT RevokePopupWnd : public BasePopupWnd
{
    Q_OBJECT

public:
    static constexpr int kNoticeSeconds = 3;

    explicit RevokePopupWnd(QWidget* parent = nullptr);
    ~RevokePopupWnd() override;

    void SetExchange(const QString& exchange);
    void SetSymbol(const QString& symbol);

    // The notice of the last answer.
    OrderPrompt* Prompt() const { return m_prompt; }

public slots:
    void SltSureBtnClicked() override;
    void slotSendIpoRsp();
    void slotReqIpoCancel(int nErrorCode, std::string szErrorMsg);
    // "<action>成功", or "<action>失败" over the detail.
    void ShowResult(bool ok, const QString& action, const QString& detail);

private:
    OrderPrompt* m_prompt;
    QString m_exchange;
    QString m_symbol;
};
