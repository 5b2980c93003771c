#pragma once

#include <QDebug>
#include <QString>

#include <string>

// One debug-log line of the update engine.
inline void UpdateLog(const std::string& text)
{
    qDebug().noquote() << QString::fromStdString(text);
}
