#pragma once

#include "kestbase_export.h"

#include <string>

// Version text and date of the installed client (from "KestappCon.ini" beside the
// program) and the switch that starts the client at login.
class KESTBASE_EXPORT CGetKestorInfo
{
public:
    // The instance; the first call reads the version file.
    static CGetKestorInfo* GetInstance();

    CGetKestorInfo(const CGetKestorInfo& other) = default;
    CGetKestorInfo& operator=(const CGetKestorInfo& other) = default;

    const std::string Getm_version() const;
    const std::string Getm_daytime() const;

    bool getisPowerOn() const;
    void setKestorPowerOn();
    void setKestorPowerOff();

    // Reads the version file again from the current program directory.
    // For tests; not safe while other threads read the instance.
    void Reload();

private:
    CGetKestorInfo() = default;
    static CGetKestorInfo* createInstance();

    std::string m_version;
    std::string m_daytime;
};
