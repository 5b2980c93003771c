#pragma once

#include "SocketConfig.h"

#include <string>

// Puts a configured host and port text into a socket configuration. False, with the reason
// (naming `server`) in `error`, for an empty host or a port that is not a number in 1..65535.
bool VornQtQuoteDataCenterSetAddress(const std::string& host, const std::string& port, const char* server,
                                     VornQtNetworkModule::SocketConfig& socket, std::string& error);
