#pragma once

#include "VornQtDataModuleResponseQuoteBase.h"

#include <QMutex>

#include <cstddef>
#include <memory>
#include <vector>

// Frees replies on the thread that decoded them. Malloc arenas are per thread: freeing the
// decoding thread's replies on the GUI thread makes each free wait on the arena the decoder
// is allocating from. Replies handed over wait until the decoding thread collects them, or
// are freed at once once nobody collects any more. The decoding thread keeps a few collected
// replies as spares, whose records the codec overwrites for the next replies instead of
// freeing them and allocating new ones.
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
    // A collected reply to lend its records to the next decoding, or null.
    std::unique_ptr<Reply> TakeSpare();
    // No more collecting: frees what waits, and from now on frees at once. On the decoding
    // thread, or once it has ended.
    void Close();

private:
    static constexpr std::size_t kSpares = 256;

    QMutex m_mutex;
    std::vector<Reply*> m_waiting;
    bool m_closed = false;
    std::vector<Reply*> m_collecting;             // on the decoding thread only
    std::vector<std::unique_ptr<Reply>> m_spares; // on the decoding thread only
};
