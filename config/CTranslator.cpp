#include "CTranslator.h"

#include <QCoreApplication>
#include <QTranslator>

CTranslator* CTranslator::GetInstance()
{
    static CTranslator* const instance = new CTranslator;
    return instance;
}

CTranslator::CTranslator()
    : m_translator(std::make_unique<QTranslator>())
{
}

CTranslator::~CTranslator() = default;

void CTranslator::Load(ELanguage language)
{
    const QString file = language == ELanguage_English ? QStringLiteral(":/translations/English.qm")
                                                       : QStringLiteral(":/translations/Chinese.qm");
    // A file that does not load leaves the translator empty: the untranslated texts show.
    m_translator->load(file);
    // Reinstalling keeps one entry in the application's list and puts it in front.
    QCoreApplication::removeTranslator(m_translator.get());
    QCoreApplication::installTranslator(m_translator.get());
}
