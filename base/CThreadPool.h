#pragma once

#include "CNonCopyable.h"
#include "kestbase_export.h"

#include <QThreadPool>

// The one shared pool for background tasks of the client (at most 50 threads).
class KESTBASE_EXPORT CThreadPool : public QThreadPool, private CNonCopyable
{
    Q_OBJECT

public:
    static CThreadPool* GetInstance();

private:
    CThreadPool();
    ~CThreadPool() override;
};
