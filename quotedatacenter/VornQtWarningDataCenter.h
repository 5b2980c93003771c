#pragma once

#include "VornQtWarningDataCenterConfig.h"
#include "vornqtquotedatacenter_export.h"

#include <QObject>

#include <memory>
#include <string>

class VornQtDataModuleWarningResponsePush;

// The price-alert push client: keeps a connection to the alert server (framed JSON, client
// heartbeats, reconnection with back-off), subscribes when asked, and hands every pushed
// alert on as a signal in the thread it lives in.
//
// Pushes come from an unauthenticated peer: one is handed on only when it is well-formed
// display data (a known condition, a symbol, finite numbers, short UTF-8 texts, and the
// subscribed user's id when it names one); nothing else is ever done with it. A kick from
// the server ends the connection, which comes back after a back-off that keeps growing
// while kicks repeat, so that two clients of one user never take turns in a tight loop.
//
// Call it from the thread it lives in.
class VORNQTQUOTEDATACENTER_EXPORT VornQtWarningDataCenter : public QObject
{
    Q_OBJECT
public:
    // The process-wide client. The first call creates it in the calling thread and starts
    // connecting; later calls return it and ignore `config`.
    static VornQtWarningDataCenter* GetInstance(VornQtWarningDataCenterConfig config);
    // The process-wide client; null before the first configured call.
    static VornQtWarningDataCenter* GetInstance();
    // Ends the process-wide client, so that it goes before the application object does.
    static void ReleaseInstance();

    explicit VornQtWarningDataCenter(const VornQtWarningDataCenterConfig& config, QObject* parent = nullptr);
    ~VornQtWarningDataCenter() override;

    // Starts connecting, and reconnecting until Stop. False, with GetLastError, when the
    // configuration names no host or no valid port.
    bool Start();
    void Stop();
    bool IsConnected() const;
    std::string GetLastError() const;

    // Sends the subscription on the current connection; nothing when there is none (the
    // subscriber asks again on each ConnectToServer).
    void RequestSubscribeWarning(std::string uid, std::string deviceId, std::string deviceType);

Q_SIGNALS:
    // After every connection, reconnections included.
    void Signal_Vorn_WarningDataCenter_ConnectToServer(std::string host, std::string port);
    // One alert; the object is deleted as soon as the emission returns.
    void Signal_Vorn_WarningDataCenter_ReceivePush(VornQtDataModuleWarningResponsePush* push);

    // The server closed the connection or told this client to go.
    void Signal_Vorn_WarningDataCenter_RemoteServerClosed(std::string host, std::string port);
    void Signal_Vorn_WarningDataCenter_CommunicateFailed(std::string host, std::string port);
    void Signal_Vorn_WarningDataCenter_ConnectFailed(std::string host, std::string port);
    void Signal_Vorn_WarningDataCenter_TimeoutConnect();
    void Signal_Vorn_WarningDataCenter_TimeoutSend();
    void Signal_Vorn_WarningDataCenter_TimeoutReceive();
    void Signal_Vorn_WarningDataCenter_NetworkAbnormal();

private:
    class Private;
    std::unique_ptr<Private> d;
};
