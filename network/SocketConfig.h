#pragma once

#include "FrameDecoder.h"
#include "ReconnectBackoff.h"

#include <QString>

namespace VornQtNetworkModule {

// Where a SocketEngine connects and how patient it is. A time-out or interval of 0 or
// less switches that watch off.
struct SocketConfig
{
    QString host;
    quint16 port = 0;
    int connectTimeoutMs = 20000;
    int sendTimeoutMs = 15000;
    // Silence for this long ends the connection; the peer answers heartbeats, so three
    // missed intervals mean it is gone.
    int receiveTimeoutMs = 45000;
    int heartbeatIntervalMs = 15000;
    quint32 maxFrameSize = kDefaultMaxFrameSize;
    int reconnectBaseDelayMs = ReconnectBackoff::kDefaultBaseDelayMs;
    int reconnectMaxDelayMs = ReconnectBackoff::kDefaultMaxDelayMs;
};

} // namespace VornQtNetworkModule
