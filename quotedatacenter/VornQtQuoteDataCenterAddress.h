#pragma once

#include "SocketConfig.h"

#include <string>

// Puts a configured host and port text into a socket configuration. False, with the reason
// (naming `server`) in `error`, for an empty host or a port that is not a number in 1..65535.
bool VornQtQuoteDataCenterSetAddress(const std::string& host, const std::string& port, const char* server,
                                     VornQtNetworkModule::SocketConfig& socket, std::string& error);

// The socket configuration of a data center's configuration: its address as above, its
// time-outs, frame cap and reconnection delays.
template <class Config>
bool VornQtQuoteDataCenterSocketConfig(const Config& config, const char* server,
                                       VornQtNetworkModule::SocketConfig& socket, std::string& error)
{
    if (!VornQtQuoteDataCenterSetAddress(config.host, config.port, server, socket, error))
        return false;
    socket.connectTimeoutMs = config.connectTimeoutMs;
    socket.sendTimeoutMs = config.sendTimeoutMs;
    socket.receiveTimeoutMs = config.receiveTimeoutMs;
    socket.heartbeatIntervalMs = config.heartbeatIntervalMs;
    socket.maxFrameSize = config.maxFrameSize;
    socket.reconnectBaseDelayMs = config.reconnectBaseDelayMs;
    socket.reconnectMaxDelayMs = config.reconnectMaxDelayMs;
    return true;
}
