/*
 * Keeps the user's settings and remembered login as one JSON object, m_root, and carries it
 * between memory and disk. Init loads and repairs that object, then decodes the login from it into
 * m_userInfo, so it must run before stored values are asked for. Reads and changes by section work
 * on m_root; WriteConfigData writes the whole object. Some read paths write too: defaults when
 * there is no usable file or no colour set, and an old-form password once it is sealed.
 */
#include "CUserCache.h"

#include "CColorDefaults.h"
#include "CConfigFile.h"
#include "CDeployCfg.h"
#include "CPathMgr.h"
#include "CSecretBox.h"
#include "CXorCrypto.h"
#include "KestConfig.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>

#include <cmath>
#include <limits>

namespace {

const QString kSysCfg = QStringLiteral("SYSCFG");
const QString kUserCfg = QStringLiteral("USERCFG");
const QString kExitMode = QStringLiteral("exit_mode");
const QString kColorMode = QStringLiteral("color_mode");
const QString kColorSet = QStringLiteral("color_set");
const QString kAccount = QStringLiteral("account");
const QString kDwp = QStringLiteral("dwp");
const QString kPhoneZone = QStringLiteral("phone_zone");
const QString kRememberState = QStringLiteral("remember_state");

// Earlier clients used a pure green for falls; it is replaced when read.
const QString kOldGreen = QStringLiteral("#00FF00");
const QString kNewGreen = QStringLiteral("#73DF74");

// A sealed password opens only for the account it was stored with.
QByteArray SealContext(const QString& account)
{
    return QByteArrayLiteral("USERCFG.dwp:") + account.toUtf8();
}

QColor ColorFrom(const QJsonValue& value)
{
    const QString text = value.toString();
    return QColor::isValidColor(text) ? QColor(text) : QColor();
}

// Accepts whole numbers that fit an int: 86 gives 86, while 86.5, 3000000000 and the text "86"
// give 0. The range is tested before the cast because converting a double outside the range of int
// is undefined.
int IntegerOrZero(const QJsonValue& value)
{
    const double number = value.toDouble(0.5);
    if (!value.isDouble() || std::floor(number) != number || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(number);
}

} // namespace

// Created once and never deleted, so a reference from GetPassword stays valid. The cache root is
// taken at creation; a path set later is seen only after Reset.
CUserCache* CUserCache::GetInstance()
{
    static CUserCache* const instance = new CUserCache;
    return instance;
}

CUserCache::CUserCache()
    : m_cacheRootPath(CPathMgr::CacheRootPath())
{
    CreateRootPath();
}

CUserCache::~CUserCache() = default;

QString CUserCache::FileName()
{
    return QStringLiteral("account.data");
}

QString CUserCache::KeyFileName()
{
    return QStringLiteral("account.key");
}

void CUserCache::Reset()
{
    m_userInfo = UserInfoCache();
    m_cacheRootPath = CPathMgr::CacheRootPath();
    m_root = QJsonObject();
    CreateRootPath();
}

// mkdir makes just the last directory of the path, so its parent must already exist.
void CUserCache::CreateRootPath()
{
    if (!m_cacheRootPath.isEmpty() && !QFileInfo::exists(m_cacheRootPath))
        QDir().mkdir(m_cacheRootPath);
}

QString CUserCache::FilePath() const
{
    // Without a cache root the name would resolve against the working directory.
    if (m_cacheRootPath.isEmpty())
        return QString();
    // Joined without a separator, so the root has to end with one.
    return m_cacheRootPath + FileName();
}

QString CUserCache::Section(const CfgType& type) const
{
    switch (type) {
    case SYSCFG:
        return kSysCfg;
    case USERCFG:
        return kUserCfg;
    }
    return QString();
}

void CUserCache::Init()
{
    ReadConfigData();
    ReadPassword();
}

const UserInfoCache& CUserCache::GetPassword() const
{
    return m_userInfo;
}

// Missing and Failed are kept apart because a missing file leaves nothing to set aside, while one
// that cannot be read may still hold the user's data.
CUserCache::ReadResult CUserCache::ReadFromFile(QByteArray& content) const
{
    content.clear();
    const QString path = FilePath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return ReadResult::Missing;
    // Raw UTF-8 bytes: the locale's 8-bit encoding would garble non-ASCII names.
    const std::optional<QByteArray> bytes = CConfigFile::ReadPath(path);
    if (!bytes)
        return ReadResult::Failed;
    content = *bytes;
    return ReadResult::Read;
}

// Ends with m_root holding either the file's repaired object or the defaults. The defaults serve
// for a missing, unreadable or malformed file, and also for a valid but empty object.
void CUserCache::ReadConfigData()
{
    if (m_cacheRootPath.isEmpty())
        qWarning("account.data not read: the cache directory is not set");

    QByteArray content;
    const ReadResult result = ReadFromFile(content);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    const bool parsed = result == ReadResult::Read && error.error == QJsonParseError::NoError && document.isObject();

    if (!parsed) {
        // An empty file holds nothing worth keeping; anything else is kept for the user.
        if (result == ReadResult::Failed || (result == ReadResult::Read && !content.isEmpty()))
            SetAsideFile();
        // Any file worth keeping must be moved aside before this point, because SetDefaultSysCfg
        // writes the defaults to the same path.
        m_root = QJsonObject();
        SetDefaultSysCfg();
        return;
    }
    m_root = document.object();
    if (m_root.isEmpty()) {
        SetDefaultSysCfg();
        return;
    }
    MigrateColors();
    CheckExitMode();
}

// An absent mode stays absent, since KestConfig::getExitMode reads that as quit. Of the present
// values 0 and 1 pass; 2, 0.5 or the text "1" become 0.
void CUserCache::CheckExitMode()
{
    QJsonObject sys = m_root.value(kSysCfg).toObject();
    const auto it = sys.constFind(kExitMode);
    if (it == sys.constEnd())
        return;
    const double mode = it.value().toDouble(-1.0);
    if (it.value().isDouble() && (mode == EXIT_QUIT || mode == EXIT_TO_TRAY))
        return;
    qWarning("account.data: \"exit_mode\" is neither 0 nor 1; closing the window quits");
    // In memory only, like the colours.
    sys.insert(kExitMode, EXIT_QUIT);
    m_root.insert(kSysCfg, sys);
}

// Tries account.data.bad, then account.data.bad.2 and so on up to .100, so earlier copies are not
// overwritten. When no name is free the file stays where it is and the caller's write of the
// defaults replaces it.
void CUserCache::SetAsideFile()
{
    const QString path = FilePath();
    const QString base = path + QStringLiteral(".bad");
    QString target = base;
    for (int n = 2; QFileInfo::exists(target) && n <= 100; ++n)
        target = base + QLatin1Char('.') + QString::number(n);
    if (!QFileInfo::exists(target) && QFile::rename(path, target)) {
        qWarning().noquote() << "account.data is not a valid settings file; kept as" << target
                             << "and replaced by the defaults";
        return;
    }
    qWarning().noquote() << "account.data is not a valid settings file and could not be moved aside;"
                         << "it is replaced by the defaults";
}

// QJsonObject hands out nested objects as copies, so each level is put back into its parent: set
// into sets, sets into sys, sys into m_root. Leaving out one step would lose the replacement.
void CUserCache::MigrateColors()
{
    QJsonObject sys = m_root.value(kSysCfg).toObject();
    QJsonObject sets = sys.value(kColorSet).toObject();
    for (auto it = sets.begin(); it != sets.end(); ++it) {
        if (!it.value().isObject())
            continue;
        QJsonObject set = it.value().toObject();
        for (const QString& member : {QStringLiteral("up"), QStringLiteral("down")}) {
            if (set.value(member) == QJsonValue(kOldGreen))
                set.insert(member, kNewGreen);
        }
        it.value() = set;
    }
    // In memory only: the file follows at the next write.
    sys.insert(kColorSet, sets);
    m_root.insert(kSysCfg, sys);
}

// Replaces the whole display section. The exit mode goes in first so that the single write made by
// setDefaultColorMode includes it.
void CUserCache::SetDefaultSysCfg()
{
    QJsonObject sys;
    sys.insert(kExitMode, 0);
    m_root.insert(kSysCfg, sys);
    setDefaultColorMode();
}

// Changes only the colour members, so an exit mode already present is kept. The write also stores
// earlier SetCfgValue changes that were not saved yet.
void CUserCache::setDefaultColorMode()
{
    QJsonObject sys = m_root.value(kSysCfg).toObject();
    sys.insert(kColorMode, CColorDefaults::DefaultMode());
    sys.insert(kColorSet, CColorDefaults::ColorSetObject());
    m_root.insert(kSysCfg, sys);
    WriteConfigData();
}

// Builds the login in a local record and assigns it to m_userInfo on each way out, so no earlier
// login lingers. When the password cannot be recovered it stays empty, and the other fields are
// still kept.
void CUserCache::ReadPassword()
{
    UserInfoCache info;
    info.rememberState = true;
    QString dwp;

    const QJsonObject user = m_root.value(kUserCfg).toObject();
    if (user.contains(kAccount))
        info.account = user.value(kAccount).toString();
    if (user.contains(kDwp))
        dwp = user.value(kDwp).toString();
    if (user.contains(kPhoneZone))
        info.phoneZone = IntegerOrZero(user.value(kPhoneZone));
    // An absent flag counts as true, but a present value that is not a boolean counts as false.
    if (user.contains(kRememberState))
        info.rememberState = user.value(kRememberState).toBool(false);

    if (dwp.isEmpty()) {
        m_userInfo = info;
        return;
    }

    const CSecretBox box(m_cacheRootPath + KeyFileName());
    if (CSecretBox::IsSealed(dwp)) {
        const std::optional<QByteArray> plain =
            m_cacheRootPath.isEmpty() ? std::nullopt : box.Open(dwp, SealContext(info.account));
        if (plain)
            info.password = QString::fromUtf8(*plain);
        else
            qWarning("remembered password not read: it cannot be opened");
        m_userInfo = info;
        return;
    }

    // A value scrambled by an earlier client: read it once and store it sealed.
    const std::optional<quint8> xorKey = CDeployCfg::GetInstance()->GetXorKey();
    if (!xorKey) {
        qWarning("remembered password not read: the deployment settings hold no \"xorKey\"");
        m_userInfo = info;
        return;
    }
    const char key = static_cast<char>(*xorKey);
    info.password = CXorCrypto::getXorEncryptDecrypt(dwp, key);
    // Set before sealing is tried, so the password is usable in this session even when it cannot
    // be stored sealed.
    m_userInfo = info;

    const std::optional<QString> sealed =
        m_cacheRootPath.isEmpty() ? std::nullopt : box.Seal(info.password.toUtf8(), SealContext(info.account));
    if (!sealed) {
        qWarning("remembered password left in its earlier form: it could not be sealed");
        return;
    }
    QJsonObject rewritten = user;
    rewritten.insert(kDwp, *sealed);
    m_root.insert(kUserCfg, rewritten);
    WriteConfigData();
}

// When sealing fails the login is still written, with an empty "dwp": the other fields are stored
// and no plain password reaches the file. The section is built anew, so members other than these
// four are dropped.
bool CUserCache::SavePassword(UserInfoCache* info)
{
    if (!info) {
        qWarning("remembered login not stored: no record given");
        return false;
    }
    bool sealed = true;
    QString dwp;
    // An empty password stays empty: there is nothing to hide and no key is needed.
    if (!info->password.isEmpty()) {
        const CSecretBox box(m_cacheRootPath + KeyFileName());
        const std::optional<QString> value = m_cacheRootPath.isEmpty()
                                                 ? std::nullopt
                                                 : box.Seal(info->password.toUtf8(), SealContext(info->account));
        if (value) {
            dwp = *value;
        } else {
            sealed = false;
            qWarning("remembered password not stored: it could not be sealed");
        }
    }

    QJsonObject user;
    user.insert(kAccount, info->account);
    user.insert(kDwp, dwp);
    user.insert(kPhoneZone, info->phoneZone);
    user.insert(kRememberState, info->rememberState);
    m_root.insert(kUserCfg, user);
    const bool written = WriteConfigData();
    return sealed && written;
}

void CUserCache::GetCfgValue(const QString& key, QVariant& value, const CfgType& type) const
{
    const QString section = Section(type);
    if (section.isEmpty())
        return;
    const QJsonObject object = m_root.value(section).toObject();
    if (object.contains(key))
        value = object.value(key).toVariant();
    else
        value = QVariant();
}

bool CUserCache::SetCfgValue(const QString& key, QVariant value, const CfgType& type)
{
    const QString section = Section(type);
    if (section.isEmpty())
        return false;
    QJsonObject object = m_root.value(section).toObject();
    object.insert(key, QJsonValue::fromVariant(value));
    m_root.insert(section, object);
    return true;
}

// May write the file: without sets, the default colours and mode are stored first and then read
// back from m_root.
void CUserCache::getSysColorMap(QMap<QString, QVector<QColor>>& colorMap)
{
    QJsonObject sets = m_root.value(kSysCfg).toObject().value(kColorSet).toObject();
    if (sets.isEmpty()) {
        setDefaultColorMode();
        sets = m_root.value(kSysCfg).toObject().value(kColorSet).toObject();
    }
    colorMap.clear();
    for (auto it = sets.constBegin(); it != sets.constEnd(); ++it) {
        const QJsonObject set = it.value().toObject();
        // This order matches the ColorType values 0, 1 and 2, which KestConfig uses as indexes.
        colorMap.insert(it.key(), {ColorFrom(set.value(QStringLiteral("unchanged"))),
                                   ColorFrom(set.value(QStringLiteral("up"))),
                                   ColorFrom(set.value(QStringLiteral("down")))});
    }
}

bool CUserCache::SaveCfg()
{
    return WriteConfigData();
}

bool CUserCache::WriteConfigData()
{
    return WriteToFile(QJsonDocument(m_root).toJson(QJsonDocument::Indented));
}

bool CUserCache::WriteToFile(const QByteArray& content)
{
    const QString path = FilePath();
    if (path.isEmpty()) {
        qWarning("account.data not written: the cache directory is not set");
        return false;
    }
    // Replaced whole or not at all, and never readable by other users.
    QSaveFile file(path);
    // The steps stop at the first failure. Permissions are narrowed before any content is written,
    // and commit is reached only after every byte was accepted; otherwise QSaveFile drops its
    // temporary file and the existing one stays.
    const bool written = file.open(QIODevice::WriteOnly)
                         && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                         && file.write(content) == content.size() && file.commit();
    if (!written)
        qWarning().noquote() << "account.data not written:" << file.errorString();
    return written;
}

// m_root, m_userInfo and the key file remain, so a later write creates the file again from memory.
void CUserCache::ClearCache()
{
    const QString path = FilePath();
    if (!path.isEmpty() && QFileInfo::exists(path))
        QFile::remove(path);
}

std::string CUserCache::GetCacheRootPath() const
{
    return CPathMgr::CacheRootPath().toUtf8().toStdString();
}
