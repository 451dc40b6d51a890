#pragma once

#include <sched.h>

#include <QFile>
#include <cstring>

// A figure of /proc/self/status (VmRSS: now, VmHWM: the peak, RssAnon: the anonymous part) in MB.
inline double StatusMegabytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field))).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// Pins the calling thread, and every thread it starts afterwards, to the first cores it may use.
inline void PinToCores(int count)
{
    cpu_set_t allowed;
    sched_getaffinity(0, sizeof allowed, &allowed);
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    for (int cpu = 0; cpu < CPU_SETSIZE && count > 0; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &chosen);
            --count;
        }
    sched_setaffinity(0, sizeof chosen, &chosen);
}

inline void PinToOneCore()
{
    PinToCores(1);
}
