#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace WidgetTest {

// Receives what would go to the system browser (a QDesktopServices URL handler).
class UrlOpenProbe : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

} // namespace WidgetTest
