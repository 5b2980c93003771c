#pragma once

#include "CSerializeDataToJson.h"
#include "kestcommoncenter_export.h"

#include <QObject>

#include <cstdint>
#include <string>
#include <vector>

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
    // The loop; returns once the quit flag is seen.
    void slotofthread();

private slots:
    void SltFinished(int nHttpErrorCode, std::string nHttpErrorMsg, int64_t, const char* pBuffer);

private:
    std::string CreateToServerString();
    bool GetJsonData(std::string& out, std::vector<CSerializeDataToJson>& events);
    std::string GetBase64EncodeData(const std::string& text);
    std::string GetUrlEncodeData(const std::string& text);
    void PostDataToServer(std::string body);

    tcglobalvar* m_queue;
    bool m_bQuit = false;
};
