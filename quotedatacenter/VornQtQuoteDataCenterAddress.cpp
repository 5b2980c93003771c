/*
 * Checks a configured host and port text and fills a socket configuration from them; a failure
 * sets only the error text and leaves the socket as it was.
 */
#include "VornQtQuoteDataCenterAddress.h"

#include <charconv>

bool VornQtQuoteDataCenterSetAddress(const std::string& host, const std::string& port, const char* server,
                                     VornQtNetworkModule::SocketConfig& socket, std::string& error)
{
    if (host.empty()) {
        error = std::string("no ") + server + " host configured";
        return false;
    }
    unsigned value = 0;
    const char* end = port.data() + port.size();
    const auto [rest, failure] = std::from_chars(port.data(), end, value);
    // The number must use up the whole text, so "80a" fails, and 70000 is refused before quint16
    // could wrap it to 4464.
    if (failure != std::errc() || rest != end || value == 0 || value > 65535) {
        error = std::string("invalid ") + server + " port \"" + port + "\"";
        return false;
    }
    socket.host = QString::fromStdString(host);
    socket.port = quint16(value);
    error.clear();
    return true;
}
