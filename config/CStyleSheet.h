#pragma once

#include "kestconfig_export.h"
#include "CNonCopyable.h"

#include <QObject>
#include <QString>

enum EStyleSheet : int
{
    EStyleSheet_Default = 0,   // ":/skin/default/qss"
};

// Builds the application style sheet from the ".qss" files of a skin among the
// program's compiled-in resources. GUI thread, after the QApplication exists.
class KESTCONFIG_EXPORT CStyleSheet : public QObject, private CNonCopyable
{
    Q_OBJECT

public:
    static CStyleSheet* GetInstance();

    // The default skin rebuilds the text first; any value then applies the current text.
    void SetStyle(EStyleSheet style);

private:
    CStyleSheet();
    ~CStyleSheet() override;

    void loadStyle(const QString& dir);

    QString m_styleSheet;
};
