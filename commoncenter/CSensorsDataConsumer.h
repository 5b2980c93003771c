#pragma once

#include "kestcommoncenter_export.h"

#include <QObject>

#include <cstddef>
#include <string>

class tcglobalvar;

// Lives on the analytics thread: sleeps on the queue and turns the whole queue into
// one upload when more than kBatchSize events wait, when a flush is asked for, and
// once more when it is told to quit.
class KESTCOMMONCENTER_EXPORT CSensorsDataConsumer : public QObject
{
    Q_OBJECT
public:
    // More queued events than this start an upload.
    static constexpr std::size_t kBatchSize = 60;

    // Works on the process's queue unless given another.
    explicit CSensorsDataConsumer(tcglobalvar* queue = nullptr);
    ~CSensorsDataConsumer() override;

    // Call with the queue's mutex held.
    void setQuitTrue();
    // Call with the queue's mutex held: uploads and empties the whole list.
    void CreateDataAndToServer();

public slots:
    // The loop; returns after the pass that sees the quit flag.
    void slotofthread();

private:
    std::string CreateToServerString();
    void PostDataToServer(std::string body);

    tcglobalvar* m_queue;
    bool m_bQuit = false;
};
