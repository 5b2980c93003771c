#pragma once

#include "CHardWareInfo.h"

#include <string>

namespace UserMngRequest {

// What the login dialog hands to CUserMngCenter::Login. Texts are UTF-8.
struct STLogin
{
    std::string version = "0.0.0.0001";     // header Version
    std::string agent = "pc_client";        // header Agent
    std::string accept_language = "zh-CN";  // header Accept-Language
    std::string device_id = CHardWareInfo::GetUUID(); // not sent by the login
    std::string reserved1;                  // not read by the login
    std::string reserved2;                  // not read by the login
    std::string region;                     // telephone country code without "+", e.g. "86"
    std::string mobile;                     // the account name as typed
    std::string password;                   // in plain text; encoded for the wire by Login
    std::string reserved3;                  // not read by the login
};

} // namespace UserMngRequest
