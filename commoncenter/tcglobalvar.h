#pragma once

#include "CSerializeDataToJson.h"
#include "kestcommoncenter_export.h"

#include <QMutex>
#include <QWaitCondition>

#include <vector>

// The queue of finished usage events between the callers of AddEvent and the thread
// that uploads them. m_mutex guards the list, the flush flag and the consumer's quit flag.
class KESTCOMMONCENTER_EXPORT tcglobalvar
{
public:
    // The process's queue, created on first use and never destroyed.
    static tcglobalvar* GetInstance();

    // A queue of its own, for a manager that must not share the process's queue (tests).
    tcglobalvar();

    tcglobalvar(const tcglobalvar&) = delete;
    tcglobalvar& operator=(const tcglobalvar&) = delete;

    std::vector<CSerializeDataToJson> m_vecEvents; // oldest first
    QMutex m_mutex;
    QWaitCondition m_waitCondition;
    bool m_bFlush = false; // send at the next wake-up whatever the count

private:
    static tcglobalvar* createInstance();
};
