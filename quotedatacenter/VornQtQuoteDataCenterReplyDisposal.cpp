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
    std::vector<Reply*> waiting;
    {
        QMutexLocker lock(&m_mutex);
        if (m_waiting.empty())
            return;
        waiting.swap(m_waiting);
        // Keep the capacity on our side for the next round.
        m_waiting.reserve(waiting.capacity());
    }
    for (Reply* reply : waiting)
        delete reply;
}

void VornQtQuoteDataCenterReplyDisposal::Close()
{
    std::vector<Reply*> waiting;
    {
        QMutexLocker lock(&m_mutex);
        m_closed = true;
        waiting.swap(m_waiting);
    }
    for (Reply* reply : waiting)
        delete reply;
}
