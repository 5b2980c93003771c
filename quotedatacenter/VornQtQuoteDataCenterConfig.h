#pragma once

#include <QTimeZone>

#include <cstdint>
#include <functional>
#include <string>

// Where the quote data center connects and how patient it is. Host and port are texts as
// the address configuration holds them; a time-out or interval of 0 switches that watch off.
struct VornQtQuoteDataCenterConfig
{
    std::string host;
    std::string port;
    int connectTimeoutMs = 20000;
    int sendTimeoutMs = 15000;
    // The server answers every heartbeat, so three missed intervals mean it is gone.
    int receiveTimeoutMs = 45000;
    int heartbeatIntervalMs = 15000;
    uint32_t maxFrameSize = 16u * 1024u * 1024u;
    int reconnectBaseDelayMs = 1000;
    int reconnectMaxDelayMs = 30000;

    // History over HTTP. Each host is "http://host[:port]" or "https://host[:port]"; an empty
    // one leaves that service off. They are handed to the quote codec, which is process-wide.
    std::string historyHost;      // protobuf history of quote type 1
    std::string historyV2Host;    // protobuf history of quote types 2 and 3
    std::string instCodeHost;     // second history provider (markets SH and SZ): code table
    std::string hisKLineHost;     // … its K-lines
    std::string hisNDayKLineHost; // … its minutes of the last days
    std::string hisDayKLineHost;  // … its minutes of one day
    int historyTimeoutMs = 15000;
    // The most earlier trading days of minutes kept and fetched per instrument: as many as
    // the minute chart's multi-day view shows.
    int maxEarlierMinuteDays = 4;
    int64_t historyMaxReplyBytes = 32 * 1024 * 1024;
    // The fixed per-user folder of the history cache "VornMarket.vorn"; empty means the
    // user's cache folder of the application.
    std::string historyCacheDirectory;
    // The zone of an exchange's market, whose midnight starts an instrument's trading day
    // while its statistics have not told it; unset, the machine's zone.
    std::function<QTimeZone(const std::string& exchange)> timeZoneOf;
};
