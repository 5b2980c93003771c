#pragma once

#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QString>

#include <string>

// Adds the shown instrument to the watch list, or removes it when the list holds it: the
// watch-list back end is asked first, and the local list (CInstrumentListCenter) changes
// only once it confirmed. The result shows as a toast at toastPos; a confirmed change is
// also announced as CGlobalSignal::Signal_ChangeOptinal.
//
// Each reply acts on the instrument its own request was sent for, so quick clicks on
// several instruments stay apart. GUI thread only.
class KESTWIDGET_EXPORT COptionalHandler : public QObject
{
    Q_OBJECT

public:
    explicit COptionalHandler(QObject* parent = nullptr);
    ~COptionalHandler() override;

    // The watch-list back end's name of an instrument: code "." market group, with the
    // Hong Kong list form of the code ("00700.HKEX", "AAPL.US", "000001.SZA").
    static QString OptionalSymbol(const instrument_key& key);

    // Global screen position of the result toast; callers set it before SltOptional.
    QPoint m_toastPos;

public slots:
    void SltOptional();

private slots:
    void sltRspAddOptinal(int errorCode, std::string errorMsg);
    void sltRspDelOptinal(int errorCode, std::string errorMsg);

private:
    void OnReply(bool added);

    // Requests on their way, with the instrument each was sent for.
    QHash<const QObject*, instrument_key> m_pending;
};
