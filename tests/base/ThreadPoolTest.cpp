#include "CThreadPool.h"

#include <QMutex>
#include <QRunnable>
#include <QSemaphore>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

namespace {

// Blocks until released, recording how many tasks ran at the same time.
struct Gate
{
    std::atomic<int> running{0};
    std::atomic<int> peak{0};
    std::atomic<int> finished{0};
    QSemaphore release;
};

class GatedTask : public QRunnable
{
public:
    explicit GatedTask(Gate& gate) : m_gate(gate) {}
    void run() override
    {
        const int now = ++m_gate.running;
        int peak = m_gate.peak.load();
        while (now > peak && !m_gate.peak.compare_exchange_weak(peak, now)) {
        }
        m_gate.release.acquire();
        --m_gate.running;
        ++m_gate.finished;
    }

private:
    Gate& m_gate;
};

TEST(ThreadPool, IsOneSharedPoolRunningAtMostFiftyTasksAtOnce)
{
    CThreadPool* pool = CThreadPool::GetInstance();
    ASSERT_EQ(pool, CThreadPool::GetInstance());
    EXPECT_EQ(pool->maxThreadCount(), 50);

    Gate gate;
    for (int i = 0; i < 60; ++i)
        pool->start(new GatedTask(gate), 0);

    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.running.load() == 50; }, 10000));
    // Give the pool every chance to start more than it may.
    QTest::qWait(100); // no more than the limit start
    EXPECT_EQ(gate.running.load(), 50);

    gate.release.release(60);
    ASSERT_TRUE(pool->waitForDone(10000));
    EXPECT_EQ(gate.finished.load(), 60);
    EXPECT_EQ(gate.peak.load(), 50);
}

} // namespace
