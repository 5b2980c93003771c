#pragma once

#include "CHttpDelegate.h"
#include "kestbase_export.h"

#include <string>

// The process-wide invalid-token check: a reply whose status is 1001, 1002, 1101, 1102
// or 1401 (fraction dropped) means the login or trade token is no longer valid. Such a
// reply is taken from its caller and announced through TokenInvalid instead.
class KESTBASE_EXPORT CTradeHttpDelegate : public CHttpDelegate
{
    Q_OBJECT
public:
    static CTradeHttpDelegate* GetInstance();

    int RspCallBack(int code, CHttpResponse* response) override;

signals:
    // Emitted in the thread that handled the reply; message is the reply's text.
    void TokenInvalid(std::string message);

private:
    CTradeHttpDelegate();
    ~CTradeHttpDelegate() override;
};
