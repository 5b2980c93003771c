#pragma once

#include <QString>

// The remembered login. The password is held in plain text in memory only.
struct UserInfoCache
{
    QString account;
    QString password;
    // 0 for the zone "+86", 1 for any other (as the login dialog stores it).
    int phoneZone = 0;
    bool rememberState = false;
};
