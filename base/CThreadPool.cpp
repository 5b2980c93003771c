#include "CThreadPool.h"

CThreadPool::CThreadPool()
{
    setMaxThreadCount(50);
}

CThreadPool::~CThreadPool() = default;

CThreadPool* CThreadPool::GetInstance()
{
    // Never destroyed: tasks may still be queued while the process ends.
    static CThreadPool* const instance = new CThreadPool;
    return instance;
}
