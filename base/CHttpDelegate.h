#pragma once

#include "kestbase_export.h"

#include <QObject>

class CHttpResponse;

// A check that sees every handled reply before its caller does.
class KESTBASE_EXPORT CHttpDelegate : public QObject
{
    Q_OBJECT
public:
    explicit CHttpDelegate(QObject* parent = nullptr);
    ~CHttpDelegate() override;

    // 0: the reply goes on to the caller; anything else: the check has taken the reply.
    virtual int RspCallBack(int code, CHttpResponse* response) = 0;
};
