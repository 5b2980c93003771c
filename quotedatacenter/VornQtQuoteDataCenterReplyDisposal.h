#pragma once

#include "VornQtDataModuleResponseQuoteBase.h"

#include <QMutex>

#include <vector>

// Frees replies on the thread that decoded them. Malloc arenas are per thread: freeing the
// decoding thread's replies on the GUI thread makes each free wait on the arena the decoder
// is allocating from. Replies handed over wait until the decoding thread collects them, or
// are freed at once once nobody collects any more.
class VornQtQuoteDataCenterReplyDisposal
{
public:
    using Reply = Tavrel::DataModuleQt::VornQtDataModuleResponseQuoteBase;

    VornQtQuoteDataCenterReplyDisposal() = default;
    ~VornQtQuoteDataCenterReplyDisposal();
    VornQtQuoteDataCenterReplyDisposal(const VornQtQuoteDataCenterReplyDisposal&) = delete;
    VornQtQuoteDataCenterReplyDisposal& operator=(const VornQtQuoteDataCenterReplyDisposal&) = delete;

    // From any thread.
    void Dispose(Reply* reply);
    // On the decoding thread.
    void Collect();
    // No more collecting: frees what waits, and from now on frees at once.
    void Close();

private:
    QMutex m_mutex;
    std::vector<Reply*> m_waiting;
    bool m_closed = false;
};
