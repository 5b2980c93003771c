/*
 * Each slot turns its arguments into one line of text and hands it to Record, which appends it
 * under the mutex. The getters take the same mutex, so a test can read the results while slots run
 * in another thread.
 */
#pragma once

#include "QuoteCenterTypes.h"

#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThread>

// Receives the selection state's signals through slots named by their argument types,
// and writes each call down as text with the thread it ran in.
class SignalRecorder : public QObject
{
    Q_OBJECT
public:
    // Returns a copy taken under the lock, so later calls don't change the caller's list.
    QStringList calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    QThread* lastThread() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lastThread;
    }

public slots:
    void onNothing() { Record(QStringLiteral("()")); }
    void onKey(instrument_key key) { Record(key.exchange + QLatin1Char('/') + key.code + QLatin1Char('/') + key.name); }
    void onIndex(EStatusIndexType type) { Record(QStringLiteral("index %1").arg(int(type))); }
    void onKind(EInstrumentType type) { Record(QStringLiteral("kind %1").arg(int(type))); }
    void onFlag(bool flag) { Record(flag ? QStringLiteral("true") : QStringLiteral("false")); }
    void onAction(float unit, QString futureType, QString name, int quantity, double price, bool isCfd, bool isLong)
    {
        // Flags print as 1 or 0: a long, non-CFD call ends in "0 1".
        Record(QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                   .arg(double(unit))
                   .arg(futureType, name)
                   .arg(quantity)
                   .arg(price)
                   .arg(isCfd)
                   .arg(isLong));
    }
    void onAmount(double a, double b, double c, double d)
    {
        // Doubles keep six significant digits by default, so 1234567 is recorded as 1.23457e+06.
        Record(QStringLiteral("%1 %2 %3 %4").arg(a).arg(b).arg(c).arg(d));
    }
    void onSxaoAmount(double a, double b, double c, double d, double e)
    {
        Record(QStringLiteral("%1 %2 %3 %4 %5").arg(a).arg(b).arg(c).arg(d).arg(e));
    }

private:
    void Record(const QString& call)
    {
        QMutexLocker lock(&m_mutex);
        m_calls << call;
        // A direct connection gives the emitter's thread here, a queued one the recorder's own.
        m_lastThread = QThread::currentThread();
    }

    mutable QMutex m_mutex;
    QStringList m_calls;
    // Null until the first call is recorded.
    QThread* m_lastThread = nullptr;
};
