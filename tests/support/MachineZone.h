#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

// The process's zone set to another one for a block, as on a machine elsewhere; the zone
// before (the test main's) comes back at the end of the block.
class MachineZone
{
public:
    explicit MachineZone(const char* zone)
        : m_saved(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~MachineZone()
    {
        if (m_saved.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_saved);
        tzset();
    }
    MachineZone(const MachineZone&) = delete;
    MachineZone& operator=(const MachineZone&) = delete;

private:
    QByteArray m_saved;
};
