/*
 * Joins the style files of the default skin into one text and sets it on the QApplication. The
 * text is kept between calls, so another style value applies whatever was built last.
 */
#include "CStyleSheet.h"

#include "ConfigLog.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>

CStyleSheet* CStyleSheet::GetInstance()
{
    static CStyleSheet* const instance = new CStyleSheet;
    return instance;
}

CStyleSheet::CStyleSheet() = default;

CStyleSheet::~CStyleSheet() = default;

void CStyleSheet::SetStyle(EStyleSheet style)
{
    if (style == EStyleSheet_Default)
        loadStyle(QStringLiteral(":/skin/default/qss"));

    // Null when there is no application object or it is not a QApplication; the text built above
    // is kept.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) {
        qCDebug(lcKestConfig) << "CStyleSheet: no QApplication to apply the style sheet to";
        return;
    }
    app->setStyleSheet(m_styleSheet);
}

void CStyleSheet::loadStyle(const QString& dir)
{
    m_styleSheet.clear();
    // Later files by name (letter case ignored) override equal rules of earlier ones.
    const QDir skin(dir, QStringLiteral("*.qss"), QDir::Name | QDir::IgnoreCase);
    const QStringList entries = skin.entryList();
    for (const QString& entry : entries) {
        QFile file(skin.filePath(entry));
        // A file that does not open is left out and the others still count.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        m_styleSheet += QString::fromUtf8(file.readAll());
    }
}
