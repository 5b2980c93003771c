#pragma once

#include <cstdint>
#include <string>

// The account kind of a login reply, from its "broker" text (exact match).
enum EmBroker : int32_t {
    EmBroker_Unknown = -1,           // any other text, or no usable "broker"
    EmBroker_KestInternational = 0,  // "KestInternational": standard account
    EmBroker_KestHongKong = 1,       // "KestHongKong": global account
    EmBroker_KestInteractive = 2,    // "KestInteractive": IB account
    EmBroker_KestSaxo = 3,           // "KestSaxo": Saxo (ST) account
};

namespace UserMngReply {

// One brokerage account's login reply. Every text is UTF-8 and comes from the member
// of the same name of the reply element when that member is a JSON string.
struct STLoginReply
{
    EmBroker broker_type = EmBroker_Unknown; // from "broker"
    std::string uid;
    std::string full_name;
    std::string email;
    std::string trade_account;
    std::string broker;
    std::string nickname;
    std::string level; // "2" for the deployment's special accounts
    std::string notice;
    std::string phone_number_area;
    std::string broker_name;
    int32_t extra = 0; // not filled by the login
    std::string account_type;
    std::string head_portrait;
    std::string avatar_status;
    std::string nickname_status;
    std::string push_id;
    std::string open_account_url;
    std::string mobile;
    std::string trade_login;
    std::string process;
    std::string bmp_notice;
    std::string im_uid;
    std::string im_pwd;
    std::string user_region;
    std::string related_process;
    std::string adviser_id;
    std::string token;
    std::string set_trade_pwd;
    std::string second_auth;
    std::string saxo_login;
    std::string saxo_login_url;
};

} // namespace UserMngReply
