#pragma once

#include "kestconfig_export.h"
#include "UserInfoCache.h"

#include <QColor>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVector>

#include <string>

// Section of the user cache: display settings or remembered login. Other values
// select nothing.
enum CfgType : int
{
    SYSCFG = 0,
    USERCFG = 1,
};

// The per-user state that outlives the process, one JSON document mirrored to
// "account.data" in the cache root:
//   "SYSCFG"   display settings: "exit_mode", "color_mode", "color_set"
//   "USERCFG"  remembered login: "account", "dwp", "phone_zone", "remember_state"
//   any other member is written back as read.
// The file is UTF-8 whatever the locale, replaced atomically and readable by its owner
// only. "dwp" holds the password sealed under a per-user key in "account.key" beside
// it; a value scrambled by earlier clients is read once and rewritten sealed. A file
// that cannot be read as a JSON object is moved aside to "account.data.bad" (numbered
// when taken) and the defaults are written in its place.
//
// For the GUI thread; only creation is safe against concurrent callers.
class KESTCONFIG_EXPORT CUserCache
{
public:
    // Creating the instance reads nothing: the paths must be initialised before.
    static CUserCache* GetInstance();

    CUserCache(const CUserCache& other) = default;
    CUserCache& operator=(const CUserCache& other) = default;

    // Reads the file, then the remembered login.
    void Init();
    // The login as read by Init (SavePassword does not change it).
    const UserInfoCache& GetPassword() const;
    // Stores the login as "USERCFG" and writes the file at once. False (logged) when
    // the record is null, the password could not be sealed (it is then not stored) or
    // the file could not be written.
    bool SavePassword(UserInfoCache* info);

    // One member of a section; an absent member clears the value. A type that selects
    // no section leaves it untouched.
    void GetCfgValue(const QString& key, QVariant& value, const CfgType& type) const;
    // Sets one member in memory only (SaveCfg writes); false for a type that selects no section.
    bool SetCfgValue(const QString& key, QVariant value, const CfgType& type);
    // The colour sets by name, three colours each (unchanged, up, down); a text that is
    // no colour gives an invalid colour. Restores the default sets when there are none.
    void getSysColorMap(QMap<QString, QVector<QColor>>& colorMap);

    // Writes the whole document; false (logged) when the file could not be written.
    bool SaveCfg();
    // Removes "account.data".
    void ClearCache();
    std::string GetCacheRootPath() const;

    // Back to the state of a new instance, under the cache root the paths give now.
    // For tests and tools.
    void Reset();

    static QString FileName();
    static QString KeyFileName();

private:
    CUserCache();
    ~CUserCache();

    void CreateRootPath();
    void ReadConfigData();
    enum class ReadResult { Read, Missing, Failed };
    ReadResult ReadFromFile(QByteArray& content) const;
    void ReadPassword();
    void SetDefaultSysCfg();
    bool WriteConfigData();
    bool WriteToFile(const QByteArray& content);
    void setDefaultColorMode();
    void MigrateColors();
    // An "exit_mode" other than 0 or 1 reads as 0 (quit).
    void CheckExitMode();
    void SetAsideFile();
    QString FilePath() const;
    QString Section(const CfgType& type) const;

    UserInfoCache m_userInfo;
    QString m_cacheRootPath;
    QJsonObject m_root;
};
