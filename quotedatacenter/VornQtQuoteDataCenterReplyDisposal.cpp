/*
 * A reply has one owner at a time: m_waiting under the lock, then m_collecting and m_spares, which
 * the decoding thread uses without it. Dispose fills the first, Collect moves it on, TakeSpare
 * hands replies back out, and Close ends the cycle.
 */
#include "VornQtQuoteDataCenterReplyDisposal.h"

#include <QMutexLocker>

#include <utility>

VornQtQuoteDataCenterReplyDisposal::~VornQtQuoteDataCenterReplyDisposal()
{
    Close();
}

void VornQtQuoteDataCenterReplyDisposal::Dispose(Reply* reply)
{
    {
        QMutexLocker lock(&m_mutex);
        if (!m_closed) {
            m_waiting.push_back(reply);
            return;
        }
    }
    delete reply;
}

void VornQtQuoteDataCenterReplyDisposal::Collect()
{
    {
        // The two lists trade places, so that nothing is allocated while the owner's thread
        // may be waiting for the lock.
        QMutexLocker lock(&m_mutex);
        if (m_waiting.empty())
            return;
        m_collecting.swap(m_waiting);
    }
    // Done outside the lock, so Dispose never waits for a delete. With 250 spares and 10 replies,
    // six are kept and four freed.
    for (Reply* reply : m_collecting) {
        if (m_spares.size() < kSpares)
            m_spares.emplace_back(reply);
        else
            delete reply;
    }
    m_collecting.clear();
}

std::unique_ptr<VornQtQuoteDataCenterReplyDisposal::Reply> VornQtQuoteDataCenterReplyDisposal::TakeSpare()
{
    if (m_spares.empty())
        return nullptr;
    std::unique_ptr<Reply> spare = std::move(m_spares.back());
    m_spares.pop_back();
    return spare;
}

void VornQtQuoteDataCenterReplyDisposal::Close()
{
    std::vector<Reply*> waiting;
    {
        QMutexLocker lock(&m_mutex);
        // Set in the same locked step that takes m_waiting, so a concurrent Dispose either lands
        // in the list freed below or sees the flag and deletes its reply itself.
        m_closed = true;
        waiting.swap(m_waiting);
    }
    for (Reply* reply : waiting)
        delete reply;
    m_spares.clear();
}
