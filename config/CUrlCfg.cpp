/*
 * Maps the keys of "urlcfg.json" to a fixed table of page addresses. GetInstance loads nothing, so
 * addresses stay empty until Init or one of the load methods runs. Loads add up: each overwrites
 * only the pages it names.
 */
#include "CUrlCfg.h"

#include "CConfigFile.h"
#include "CPathMgr.h"
#include "ConfigLog.h"

#include <QDebug>
#include <QJsonObject>

namespace {

// Member names of urlcfg.json, indexed like the pages.
const char* const kKeys[] = {
    "quote_register",
    "quote_forgetpassword",
    "stock_baseinfo",
    "stock_mainInfo",
    "stock_finance",
    "complain",
    "stock_detail_news",
    "stock_detail_board",
    "custon_service",
    "support",
    "website",
    "download",
    "transferlogin",
    "transferin",
    "transferout",
    "account_safe_grade",
    "account_deposit",
    "account_t_plus_0",
    "account_cash",
    "disclaimer",
    "SaxoLogin",
    "SaxoResetLogin",
    "CFD",
    "sm_account_safe_grade",
    "stopProfitLoss",
    "pc_bulllistman",
    "pc_live",
    "open_account",
};

} // namespace

CUrlCfg* CUrlCfg::GetInstance()
{
    static CUrlCfg* const instance = new CUrlCfg;
    return instance;
}

CUrlCfg::CUrlCfg() = default;

CUrlCfg::~CUrlCfg() = default;

CUrlCfg::CUrlCfg(const CUrlCfg& other) = default;

CUrlCfg& CUrlCfg::operator=(const CUrlCfg& other) = default;

QStringList CUrlCfg::GetAllUrls() const
{
    QStringList urls;
    for (const QString& url : m_urls) {
        if (!url.isEmpty())
            urls.append(url);
    }
    return urls;
}

void CUrlCfg::Init()
{
    LoadCfgFromFile();
}

void CUrlCfg::LoadCfgFromFile()
{
    if (CPathMgr::ConfigPath().isEmpty()) {
        // Paths not initialised: there is no configuration directory to read from.
        qCWarning(lcKestConfig, "urlcfg.json Load Failed: configuration directory not set");
        return;
    }
    // A missing file reads as empty and changes nothing.
    LoadCfgFromData(CConfigFile::Read(QStringLiteral("urlcfg.json")).value_or(QByteArray()));
}

void CUrlCfg::LoadCfgFromData(const QByteArray& json)
{
    // Compares the counts only, not the order. A key and its page must be added at the same
    // position: "website" is entry 10 in both lists, and a shift would file addresses under the
    // wrong page without an error.
    static_assert(sizeof kKeys / sizeof kKeys[0] == PageCount, "one key per page");

    const QJsonObject root = CConfigFile::LenientObject(json);

    for (auto it = root.begin(); it != root.end(); ++it) {
        // A value that is not text leaves the page as it was, while an empty text is stored and
        // clears it.
        if (!it.value().isString())
            continue;
        for (int page = 0; page < PageCount; ++page) {
            // The match is exact, letter case included, and unknown keys are ignored without a
            // warning.
            if (it.key() == QLatin1String(kKeys[page])) {
                m_urls[page] = it.value().toString();
                break;
            }
        }
    }
}
