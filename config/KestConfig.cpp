/*
 * Gives the GUI its colours, exit mode, startup switch and cookie texts. The colour mode and exit
 * mode are not held here: they are read from and set in CUserCache, and reach the disk through
 * SaveCfg. The colour sets are copied from the cache by Init, and the one named by the mode is
 * resolved into m_currentSet, from which getColor answers. The startup switch goes straight to
 * CGetKestorInfo.
 */
#include "KestConfig.h"

#include "CColorDefaults.h"
#include "CConfigFile.h"
#include "CGetKestorInfo.h"
#include "CUserCache.h"
#include "ConfigLog.h"

#include <QDebug>
#include <QJsonObject>
#include <QVariant>

QMutex KestConfig::m_Mutex;
std::atomic<KestConfig*> KestConfig::m_instance{nullptr};

namespace {

const QString kColorMode = QStringLiteral("color_mode");
const QString kExitMode = QStringLiteral("exit_mode");

} // namespace

KestConfig* KestConfig::getInstance()
{
    // Double-checked creation: the acquire load pairs with the release store below, so a thread
    // that sees the pointer also sees the finished object. The second load runs under the mutex,
    // where relaxed order is enough.
    KestConfig* instance = m_instance.load(std::memory_order_acquire);
    if (instance)
        return instance;
    QMutexLocker locker(&m_Mutex);
    instance = m_instance.load(std::memory_order_relaxed);
    if (!instance) {
        instance = new KestConfig;
        m_instance.store(instance, std::memory_order_release);
    }
    return instance;
}

// Leaves a null pointer behind, so the next getInstance creates a new instance that needs Init
// again.
void KestConfig::release()
{
    QMutexLocker locker(&m_Mutex);
    delete m_instance.exchange(nullptr, std::memory_order_acq_rel);
}

KestConfig::KestConfig()
    : m_currentSet(CColorDefaults::Colors(CColorDefaults::DefaultMode()))
{
}

KestConfig::~KestConfig() = default;

KestConfig::KestConfig(const KestConfig&)
    : KestConfig()
{
}

KestConfig& KestConfig::operator=(const KestConfig&)
{
    return *this;
}

// The sets must be filled before updateColorSet, which looks the stored mode up among them.
void KestConfig::Init()
{
    CUserCache::GetInstance()->getSysColorMap(m_colorSets);
    updateColorSet();
    LoadCfg();
}

void KestConfig::LoadCfg()
{
    if (const std::optional<QByteArray> bytes = CConfigFile::Read(QStringLiteral("commcfg.json")))
        LoadCfgFromData(*bytes);
}

void KestConfig::LoadCfgFromData(const QByteArray& json)
{
    const QJsonObject root = CConfigFile::ObjectOf(json);
    const QJsonValue domain = root.value(QStringLiteral("cookieDomain"));
    // The kind is checked because toString on another kind gives an empty text, which would erase
    // the value held so far.
    if (domain.isString())
        m_cookieDomain = domain.toString();
    const QJsonValue name = root.value(QStringLiteral("cookieName"));
    if (name.isString())
        m_cookieName = name.toString();
}

void KestConfig::updateColorSet()
{
    QVariant mode;
    CUserCache::GetInstance()->GetCfgValue(kColorMode, mode, SYSCFG);
    if (!mode.isValid()) {
        qCWarning(lcKestConfig, "Invalid color set config");
        return;
    }
    const QString name = mode.toString();
    const auto it = m_colorSets.constFind(name);
    if (it == m_colorSets.constEnd()) {
        qCWarning(lcKestConfig).noquote() << QStringLiteral("Invalid color set name: ") + name;
        return;
    }
    SelectSet(name, it.value());
}

// Falls back colour by colour, not for the set as a whole: a set with two valid colours keeps both
// and takes only the third from the built-in colours.
void KestConfig::SelectSet(const QString& name, const QVector<QColor>& colors)
{
    const std::array<QColor, 3> fallback = CColorDefaults::Colors(name);
    for (int i = 0; i < 3; ++i) {
        const bool usable = i < colors.size() && colors.at(i).isValid();
        m_currentSet[i] = usable ? colors.at(i) : fallback[i];
    }
}

const QColor& KestConfig::getColor(const ColorType& type) const
{
    const int index = static_cast<int>(type);
    if (index < COLOR_UNCHANGED || index > COLOR_DOWN)
        return m_currentSet[COLOR_UNCHANGED];
    return m_currentSet[index];
}

QString KestConfig::getColorMode() const
{
    QVariant mode;
    CUserCache::GetInstance()->GetCfgValue(kColorMode, mode, SYSCFG);
    return mode.toString();
}

// The mode is stored first because updateColorSet reads it back from the cache. The file is left
// for SaveCfg.
void KestConfig::setColorMode(const QString& mode)
{
    CUserCache::GetInstance()->SetCfgValue(kColorMode, mode, SYSCFG);
    updateColorSet();
}

ExitMode KestConfig::getExitMode() const
{
    QVariant mode;
    CUserCache::GetInstance()->GetCfgValue(kExitMode, mode, SYSCFG);
    return static_cast<ExitMode>(mode.isValid() ? mode.toInt() : EXIT_QUIT);
}

void KestConfig::setExitMode(ExitMode mode)
{
    CUserCache::GetInstance()->SetCfgValue(kExitMode, static_cast<int>(mode), SYSCFG);
}

bool KestConfig::SaveCfg()
{
    return CUserCache::GetInstance()->SaveCfg();
}

bool KestConfig::CfgGetStartupState() const
{
    return CGetKestorInfo::GetInstance()->getisPowerOn();
}

void KestConfig::CfgSetStartupState(bool on)
{
    if (on)
        CGetKestorInfo::GetInstance()->setKestorPowerOn();
    else
        CGetKestorInfo::GetInstance()->setKestorPowerOff();
}

const QString& KestConfig::GetCookieDomainStr() const
{
    return m_cookieDomain;
}

const QString& KestConfig::GetCookieNameStr() const
{
    return m_cookieName;
}
