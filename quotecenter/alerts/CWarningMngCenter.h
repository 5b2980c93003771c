#pragma once

#include "kestquotecenter_export.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <memory>
#include <string>

class CHttpDataComponent;
class VornQtDataModuleWarningResponsePush;
class VornQtWarningDataCenter;

// The price alerts of the logged-in user: the registry of the alert calls ("add", "del",
// "lists", "history" of section "warning"), and, once ReqWarning has run, the push
// subscription that brings fired alerts to the GUI as Signal_RecvWaring.
//
// The push peer is not authenticated: a pushed alert is display data and nothing else.
// Lives on the GUI thread.
class KESTQUOTECENTER_EXPORT CWarningMngCenter : public QObject
{
    Q_OBJECT
public:
    // The one manager, created with its four calls registered on the first call.
    static CWarningMngCenter* GetInstance();

    // Starts alert pushes for the user on this device: the push client connects to
    // "sockethost"/"socketport" of address section "warningmngcenter" and the user and
    // device are subscribed on every connection. A later call keeps the connection and
    // its signal links; new ids are subscribed at once when connected, and from then on.
    void ReqWarning(const std::string& deviceId, const std::string& uid);

    // The registry: the GUI takes the alert requests and their replies from it.
    std::shared_ptr<CHttpDataComponent> m_pDataComponent;

Q_SIGNALS:
    // A fired alert, valid only while the signal is delivered; connect directly.
    void Signal_RecvWaring(VornQtDataModuleWarningResponsePush* push);

private:
    CWarningMngCenter();
    ~CWarningMngCenter() override;
    static CWarningMngCenter* CreateInstance();
    void Init();
    void SltWarning(VornQtDataModuleWarningResponsePush* push);
    void Subscribe();

    std::string m_strDeviceId;
    std::string m_strUid;
    // The push client whose signals are linked here; a new client (after the old one was
    // released) gets linked again.
    QPointer<VornQtWarningDataCenter> m_pushClient;
};
