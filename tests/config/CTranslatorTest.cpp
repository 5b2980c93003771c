#include "CTranslator.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// The test resources carry Chinese.qm and English.qm compiled from translations/*.ts.
TEST(Translator, InstallsTheChosenLanguageAndReplacesItOnReload)
{
    const struct
    {
        int language;
        const char* expected;
    } steps[] = {
        {ELanguage_Chinese, "买入"},
        {ELanguage_English, "Buy order"},
        {5, "买入"},                 // unknown languages fall back to Chinese
        {ELanguage_English, "Buy order"},
        {-1, "买入"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.language);
        CTranslator::GetInstance()->Load(static_cast<ELanguage>(step.language));
        EXPECT_EQ(QCoreApplication::translate("TranslatorTest", "Buy"), QString::fromUtf8(step.expected));
    }
}

} // namespace
