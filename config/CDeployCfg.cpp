/*
 * Keeps the deployment's settings as one Values object behind a read-write lock. Reload finds the
 * path, LoadFromFile fetches the bytes and LoadFromData parses them; failures go through Reset, so
 * each route ends in Replace. Replace swaps the whole object in at once and then hands the HTTP
 * timeout to CQtHttpClient. Parse works on a local object without the lock, so a getter sees a
 * field of either the old settings or the new ones. Two getter calls in a row may still fall on
 * both sides of a reload.
 */
#include "CDeployCfg.h"

#include "CConfigFile.h"
#include "CPathMgr.h"
#include "CQtHttpClient.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextCodec>

#include <cmath>
#include <utility>

namespace {

const QString kFileName = QStringLiteral("deploycfg.json");
// Replace applies this whenever httpTimeoutMs is unset, so a reload that drops the key also undoes
// an earlier value.
const int kDefaultHttpTimeoutMs = 15000;
const char kDefaultIndexTextCodec[] = "GBK";

void WarnInvalid(const QString& key)
{
    qWarning().noquote() << QStringLiteral("deploycfg.json: value of \"%1\" is not valid").arg(key);
}

// Accepts printable ASCII only, 0x20 to 0x7E; a tab or a line break fails. Empty text passes, so
// the caller has to check the length.
bool IsAsciiText(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

// The back ends expect exactly 15 ASCII characters before every password.
bool IsPasswordPrefix(const QString& text)
{
    return text.size() == 15 && IsAsciiText(text);
}

// The legacy buffer cipher's default key is a 16-byte key.
bool IsAesDefaultKey(const QString& text)
{
    // Counts UTF-8 bytes, not characters: 14 ASCII letters and one "é" (2 bytes) make 16 and pass,
    // though the text has 15 characters.
    return text.toUtf8().size() == 16;
}

// Missing, null and empty values are placeholders: empty without a warning.
bool IsPlaceholder(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull() || (value.isString() && value.toString().isEmpty());
}

// A telephone number as people write it: digits, spaces, "+", "-" and brackets.
bool IsTelephoneNumber(const QString& text)
{
    if (text.size() > 32)
        return false;
    int digits = 0;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else if (!QStringLiteral(" +-()").contains(c))
            return false;
    }
    // Text of separators alone, such as "+ ()", gets this far and is refused for want of a digit.
    return digits > 0;
}

bool IsKnownCodec(const QString& name)
{
    return QTextCodec::codecForName(name.toLatin1()) != nullptr;
}

} // namespace

CDeployCfg* CDeployCfg::GetInstance()
{
    // The static's initialiser runs once, even when threads race for the first call, and the
    // others wait until the file is loaded. A failed load still yields the instance, with empty
    // values. Nothing called from Reload may call GetInstance, because re-entering the
    // initialisation of a local static is undefined.
    static CDeployCfg* const instance = [] {
        auto* cfg = new CDeployCfg;
        cfg->Reload();
        return cfg;
    }();
    return instance;
}

bool CDeployCfg::Reload()
{
    const QString path = CPathMgr::ConfigFilePath(kFileName);
    if (path.isEmpty()) {
        Reset();
        qWarning("deploycfg.json Load Failed: the configuration directory is not set");
        return false;
    }
    return LoadFromFile(path);
}

bool CDeployCfg::LoadFromFile(const QString& filePath)
{
    const std::optional<QByteArray> bytes = CConfigFile::ReadPath(filePath);
    // Only a missing result stops here. Bytes that are present but empty go on to LoadFromData and
    // fail there as no JSON object.
    if (!bytes) {
        Reset();
        qWarning().noquote() << "deploycfg.json Load Failed:" << filePath;
        return false;
    }
    return LoadFromData(*bytes);
}

bool CDeployCfg::LoadFromData(const QByteArray& json)
{
    // A syntax error gives a null document, so the isObject test below covers broken JSON as well
    // as a top-level array.
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject()) {
        Reset();
        qWarning("deploycfg.json is not a JSON object");
        return false;
    }
    Replace(Parse(document.object()));
    return true;
}

void CDeployCfg::Reset()
{
    Replace(Values());
}

void CDeployCfg::Replace(Values values)
{
    // Read before the move below empties `values`.
    const int timeoutMs = values.httpTimeoutMs.value_or(kDefaultHttpTimeoutMs);
    {
        // The inner block releases the lock before the HTTP client is called, so readers do not
        // wait for that call and it cannot deadlock on m_lock.
        QWriteLocker locker(&m_lock);
        m_values = std::move(values);
    }
    CQtHttpClient::SetTransferTimeout(timeoutMs);
}

CDeployCfg::Values CDeployCfg::Parse(const QJsonObject& root)
{
    Values values;

    struct TextKey
    {
        const char* name;
        std::string Values::*member;
        // A null check accepts any text that is not empty.
        bool (*isValid)(const QString&);
    };
    const TextKey textKeys[] = {
        {"passwordPrefix", &Values::passwordPrefix, IsPasswordPrefix},
        {"aesDefaultKey", &Values::aesDefaultKey, IsAesDefaultKey},
        {"analyticsToken", &Values::analyticsToken, nullptr},
        {"analyticsDistinctId", &Values::analyticsDistinctId, nullptr},
        {"publicIpUrl", &Values::publicIpUrl, nullptr},
        {"historyHost", &Values::historyHost, nullptr},
        {"historyV2Host", &Values::historyV2Host, nullptr},
        {"instCodeHost", &Values::instCodeHost, nullptr},
        {"hisKLineHost", &Values::hisKLineHost, nullptr},
        {"hisNDayKLineHost", &Values::hisNDayKLineHost, nullptr},
        {"hisDayKLineHost", &Values::hisDayKLineHost, nullptr},
        {"indexTextCodec", &Values::indexTextCodec, IsKnownCodec},
        {"serviceHotline", &Values::serviceHotline, IsTelephoneNumber},
    };
    for (const TextKey& key : textKeys) {
        const QString name = QLatin1String(key.name);
        const QJsonValue value = root.value(name);
        if (IsPlaceholder(value))
            continue;
        // The kind is tested first because toString() turns a number or a list into empty text,
        // which would hide the mistake. A refused key is skipped alone; the rest of the file still
        // counts.
        if (!value.isString() || (key.isValid && !key.isValid(value.toString()))) {
            WarnInvalid(name);
            continue;
        }
        values.*key.member = value.toString().toStdString();
    }

    const QJsonValue xorKey = root.value(QStringLiteral("xorKey"));
    if (!IsPlaceholder(xorKey)) {
        const double number = xorKey.toDouble(-1.0);
        // The range is tested before the cast, since casting a double that quint8 cannot hold is
        // undefined. 255 passes; 256 is out of range, and 12.5 fails because its floor is 12.
        // Other kinds of value fail at isDouble.
        if (xorKey.isDouble() && number >= 0.0 && number <= 255.0 && std::floor(number) == number)
            values.xorKey = static_cast<quint8>(number);
        else
            WarnInvalid(QStringLiteral("xorKey"));
    }

    const std::pair<const char*, std::optional<int> Values::*> timeoutKeys[] = {
        {"httpTimeoutMs", &Values::httpTimeoutMs},
        {"killTimeoutMs", &Values::killTimeoutMs},
        {"downloadStallMs", &Values::downloadStallMs},
    };
    for (const auto& [key, member] : timeoutKeys) {
        const QString name = QLatin1String(key);
        const QJsonValue timeout = root.value(name);
        if (IsPlaceholder(timeout))
            continue;
        const double number = timeout.toDouble(-1.0);
        // Accepts whole numbers from 1 ms to one hour. 0 is refused rather than read as "no
        // limit", and a refused value leaves the optional unset, as if the key were missing.
        if (timeout.isDouble() && number >= 1.0 && number <= 3600000.0 && std::floor(number) == number)
            values.*member = static_cast<int>(number);
        else
            WarnInvalid(name);
    }

    const QJsonValue accounts = root.value(QStringLiteral("specialAccounts"));
    if (accounts.isArray()) {
        bool allTexts = true;
        // Good entries are kept even when others are bad, and one warning covers them all:
        // ["QQ==", 5, ""] stores "QQ==" and warns once. Empty text counts as bad inside the list,
        // though an empty value in place of the list is a silent placeholder.
        for (const QJsonValue& account : accounts.toArray()) {
            if (account.isString() && !account.toString().isEmpty())
                values.specialAccounts.push_back(account.toString().toStdString());
            else
                allTexts = false;
        }
        if (!allTexts)
            WarnInvalid(QStringLiteral("specialAccounts"));
    } else if (!IsPlaceholder(accounts)) {
        WarnInvalid(QStringLiteral("specialAccounts"));
    }

    return values;
}

// Returns a copy finished while the read lock is held. A reference would outlive the lock and
// could change under the caller during a reload.
template <typename T>
T CDeployCfg::Get(T Values::*member) const
{
    QReadLocker locker(&m_lock);
    return m_values.*member;
}

std::string CDeployCfg::GetPasswordPrefix() const { return Get(&Values::passwordPrefix); }
std::vector<std::string> CDeployCfg::GetSpecialAccounts() const { return Get(&Values::specialAccounts); }
std::optional<quint8> CDeployCfg::GetXorKey() const { return Get(&Values::xorKey); }
std::string CDeployCfg::GetAesDefaultKey() const { return Get(&Values::aesDefaultKey); }
std::string CDeployCfg::GetAnalyticsToken() const { return Get(&Values::analyticsToken); }
std::string CDeployCfg::GetAnalyticsDistinctId() const { return Get(&Values::analyticsDistinctId); }
std::string CDeployCfg::GetPublicIpUrl() const { return Get(&Values::publicIpUrl); }
std::string CDeployCfg::GetServiceHotline() const { return Get(&Values::serviceHotline); }
std::string CDeployCfg::GetHistoryHost() const { return Get(&Values::historyHost); }
std::string CDeployCfg::GetHistoryV2Host() const { return Get(&Values::historyV2Host); }
std::string CDeployCfg::GetInstCodeHost() const { return Get(&Values::instCodeHost); }
std::string CDeployCfg::GetHisKLineHost() const { return Get(&Values::hisKLineHost); }
std::string CDeployCfg::GetHisNDayKLineHost() const { return Get(&Values::hisNDayKLineHost); }
std::string CDeployCfg::GetHisDayKLineHost() const { return Get(&Values::hisDayKLineHost); }
// Tells what the file set, not what is in force: it stays unset while Replace has applied the
// 15000 ms default.
std::optional<int> CDeployCfg::GetHttpTimeoutMs() const { return Get(&Values::httpTimeoutMs); }
std::optional<int> CDeployCfg::GetKillTimeoutMs() const { return Get(&Values::killTimeoutMs); }
std::optional<int> CDeployCfg::GetDownloadStallMs() const { return Get(&Values::downloadStallMs); }

std::string CDeployCfg::GetIndexTextCodec() const
{
    // Parse stores only codec names that Qt finds, so empty is the one case that needs the
    // default.
    const std::string name = Get(&Values::indexTextCodec);
    return name.empty() ? kDefaultIndexTextCodec : name;
}
