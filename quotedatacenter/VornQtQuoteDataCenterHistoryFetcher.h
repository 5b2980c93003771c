#pragma once

#include <QByteArray>

#include <functional>
#include <memory>
#include <set>
#include <string>

class QNetworkAccessManager;
class QNetworkReply;
class QObject;
struct VornQtDataModuleDataBuffer;

// Sends history requests over HTTP(S) with Qt's network access manager, on the thread it
// lives in: a GET of the request's URL, or a POST of its JSON body for the second history
// provider. Every fetch ends in exactly one report, always from the event loop and never
// inside Fetch: the body of a 2xx answer, a time-out, or a failure with its reason. Redirects
// are not followed, TLS is verified, and an answer larger than the cap is cut off as a
// failure. Nothing is reported once the fetcher is gone.
class VornQtQuoteDataCenterHistoryFetcher
{
public:
    struct Result
    {
        enum class Status { Ok, Failed, TimedOut };
        Status status = Status::Failed;
        std::string error;
        QByteArray body;
    };
    using Done = std::function<void(const Result&)>;

    VornQtQuoteDataCenterHistoryFetcher(int timeoutMs, qint64 maxReplyBytes);
    ~VornQtQuoteDataCenterHistoryFetcher();
    VornQtQuoteDataCenterHistoryFetcher(const VornQtQuoteDataCenterHistoryFetcher&) = delete;
    VornQtQuoteDataCenterHistoryFetcher& operator=(const VornQtQuoteDataCenterHistoryFetcher&) = delete;

    void Fetch(const VornQtDataModuleDataBuffer& request, Done done);

private:
    void Report(Done done, Result result);

    const int m_timeoutMs;
    const qint64 m_maxReplyBytes;
    std::unique_ptr<QObject> m_context; // reports are queued on it
    std::unique_ptr<QNetworkAccessManager> m_manager;
    std::set<QNetworkReply*> m_replies;
};
