#pragma once

#include <cstdint>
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
};
