#pragma once

#include "kestplugin_export.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QWebEnginePage;

// The object the page scripts reach as "bridge" over the view's web channel. Its slot
// takes one JSON command and turns it into one of the signals below, but only while the
// page it serves is on a first-party host: any other page's commands are logged and
// dropped.
class KESTPLUGIN_EXPORT CWebConnct : public QObject
{
    Q_OBJECT

public:
    explicit CWebConnct(QObject* parent = nullptr);

    // The page whose scripts talk to this object; set by CWebView::RegisterJsCallBack.
    // Without a page every command is dropped.
    void BindPage(QWebEnginePage* page);

signals:
    void Signal_Url_Change(const QString& str);
    void Signal_Open_Pdf_File(const QString& str);
    void Signal_Login_Result(bool result);
    void Signal_BullListManQuote(const QString& market, const QString& symbol);
    void Signal_BullListManAddOrder(const QString& market, const QString& symbol, const QString& fuType);

public slots:
    void callback(QString str);

private:
    QPointer<QWebEnginePage> m_page;
};
