#pragma once

#include "kestconfig_export.h"
#include "CNonCopyable.h"

#include <QObject>

#include <memory>

class QTranslator;

enum ELanguage : int
{
    ELanguage_Chinese = 0,
    ELanguage_English = 1,
};

// Installs one compiled translation from the program's resources
// (":/translations/Chinese.qm" or ":/translations/English.qm").
class KESTCONFIG_EXPORT CTranslator : public QObject, private CNonCopyable
{
    Q_OBJECT

public:
    static CTranslator* GetInstance();

    // Unknown languages fall back to Chinese. Loading again replaces the installed text.
    void Load(ELanguage language);

private:
    CTranslator();
    ~CTranslator() override;

    std::unique_ptr<QTranslator> m_translator;
};
