#pragma once

#include "kestconfig_export.h"

#include <QByteArray>
#include <QColor>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QVector>

#include <array>
#include <atomic>

// Colour of a value against its reference. The underlying type admits any integer, so
// colour codes from data convert without undefined values.
enum ColorType : int
{
    COLOR_UNCHANGED = 0,
    COLOR_UP = 1,
    COLOR_DOWN = 2,
};

// What closing the main window does.
enum ExitMode : int
{
    EXIT_QUIT = 0,
    EXIT_TO_TRAY = 1,
};

// The GUI's general settings: the rise/fall colour mode and its colours, the exit mode
// and the start-at-login switch (kept through the user cache and the autostart entry),
// and the cookie texts of "commcfg.json". For the GUI thread; creation and release are
// serialised.
class KESTCONFIG_EXPORT KestConfig
{
public:
    static KestConfig* getInstance();
    // Destroys the instance; references handed out by getColor end with it.
    static void release();

    // Fills the colour sets from the user cache (after CUserCache::Init), selects the
    // current set and reads "commcfg.json".
    void Init();
    // Reads the cookie texts of "commcfg.json"; a missing file keeps them.
    void LoadCfg();
    // The same over the file's content: a text it does not give keeps its value.
    void LoadCfgFromData(const QByteArray& json);
    // Selects the set named by the stored colour mode; an absent mode or a name without
    // a set keeps the current selection.
    void updateColorSet();

    // The colour of that kind in the current set. Before a set is selected the default
    // set's colours are given; a colour the set lacks (no valid text) is that of the
    // built-in set of the same name or the default set; a kind outside 0..2 gives the
    // unchanged colour. The reference stays valid, and follows later selections, for the
    // life of the instance.
    const QColor& getColor(const ColorType& type) const;
    QString getColorMode() const;
    void setColorMode(const QString& mode);
    ExitMode getExitMode() const;
    void setExitMode(ExitMode mode);
    // Writes the user cache; false (logged) when it could not be written.
    bool SaveCfg();

    bool CfgGetStartupState() const;
    void CfgSetStartupState(bool on);

    const QString& GetCookieDomainStr() const;
    const QString& GetCookieNameStr() const;

private:
    KestConfig();
    ~KestConfig();
    // Copies hold nothing of the original.
    KestConfig(const KestConfig& other);
    KestConfig& operator=(const KestConfig& other);

    void SelectSet(const QString& name, const QVector<QColor>& colors);

    QString m_cookieDomain;
    QString m_cookieName;
    QMap<QString, QVector<QColor>> m_colorSets;
    // Held by value in fixed storage: refilling the sets never leaves a reference dangling.
    std::array<QColor, 3> m_currentSet;

    static QMutex m_Mutex;
    static std::atomic<KestConfig*> m_instance;
};
