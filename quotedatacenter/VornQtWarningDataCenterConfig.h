#pragma once

#include <cstdint>
#include <string>

// Where the price-alert push client connects and how patient it is. Host and port are texts
// as the address configuration holds them; a time-out or interval of 0 switches that watch off.
struct VornQtWarningDataCenterConfig
{
    std::string host;
    std::string port;
    int connectTimeoutMs = 20000;
    int sendTimeoutMs = 15000;
    int heartbeatIntervalMs = 15000;
    // Off: whether the alert server answers heartbeats is not known, and a quiet connection
    // must not be taken for a dead one.
    int receiveTimeoutMs = 0;
    // Alerts are a few hundred bytes; anything near this is no alert.
    uint32_t maxFrameSize = 1024u * 1024u;
    // Reconnection, after a lost connection and after being told to go (a kick) alike.
    int reconnectBaseDelayMs = 1000;
    int reconnectMaxDelayMs = 30000;
};
