#pragma once

#include "kestquotecenter_export.h"

#include <cstdint>
#include <string>

// One world-index quote of the status bar, as the world-index text service sends it.
namespace Index {

// The six world indices; the value keys the parsed records.
enum IndexType : int32_t {
    DJI = 0,   // Dow Jones Industrial Average, "hq_str_usr_dji"
    IXIC = 1,  // Nasdaq Composite, "hq_str_usr_ixic"
    INX = 2,   // S&P 500, "hq_str_usr_inx"
    HSI = 3,   // Hang Seng Index, "hq_str_rt_hkHSI"
    HSCEI = 4, // Hang Seng China Enterprises Index, "hq_str_rt_hkHSCEI"
    HSCCI = 5, // Hang Seng China-Affiliated Corporations Index, "hq_str_rt_hkHSCCI"
};

// Where the fields of one variable stand in its comma-separated value, counted from 0.
struct StIndexPos
{
    int32_t name = 0;
    int32_t lastPrice = 0;
    int32_t change = 0;
    int32_t changeRate = 0;
    int32_t type = 0; // the IndexType the record is filed under
};

// One parsed quote. The name is UTF-8, whatever code page the service wrote it in; the
// numbers are the field texts as received.
struct KESTQUOTECENTER_EXPORT StIndex
{
    std::string name;
    std::string lastPrice;
    std::string changeRate;
    std::string change;
    int32_t upDown = 0; // 0 unchanged or not known, 1 up, 2 down

    // The texts with the given number of decimals (FormatIndexValue); the change rate
    // without a percent sign.
    std::string GetLastPrice(int decimals) const;
    std::string GetChange(int decimals) const;
    std::string GetChangeRate(int decimals) const;
    int GetUpDown() const { return upDown; }
};

} // namespace Index
