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
        QMutexLocker lock(&m_mutex);
        if (m_waiting.empty())
            return;
        // Both lists keep their capacity: collecting allocates nothing once they have grown.
        m_waiting.swap(m_collecting);
    }
    for (Reply* reply : m_collecting)
        delete reply;
    m_collecting.clear();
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
