#pragma once

#include "kestwidget_export.h"

#include <QObject>
#include <QVariant>

// An observer fetches data that several panels show, keeps it as one payload record and
// tells the panels registered for it when the record changed. Panels read the record in
// place through PayloadAs; it keeps its address while the observer lives.
class KESTWIDGET_EXPORT CBaseObserver : public QObject
{
    Q_OBJECT

public:
    explicit CBaseObserver(QObject* parent = nullptr);
    ~CBaseObserver() override;

    // Puts the payload back to its start values; nothing by default.
    virtual void ResetData();
    void ResetPayload() { ResetData(); }
    // Refreshes the panels of the observer; nothing by default.
    virtual void NotifyPanels();

    const QVariant& Payload() const { return m_payload; }
    // The payload as its record type, or null while it holds none of that type.
    template <class T>
    T* PayloadAs()
    {
        return m_payload.userType() == qMetaTypeId<T>() ? static_cast<T*>(m_payload.data()) : nullptr;
    }
    template <class T>
    const T* PayloadAs() const
    {
        return m_payload.userType() == qMetaTypeId<T>() ? static_cast<const T*>(m_payload.constData()) : nullptr;
    }

protected:
    QVariant m_payload;
};
