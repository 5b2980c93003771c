#pragma once

#include "kesttradecenter_export.h"

#include <string>

// Holds the trade token that the trade login handed out, for the GUI to copy into the
// tradeToken field of every trading request. Used from the GUI thread only.
class KESTTRADECENTER_EXPORT CGetTradeClientToken
{
public:
    static CGetTradeClientToken* GetInstance();

    const std::string GetTradeClientToken() const;
    void SetTradeClientToken(const std::string& token);

    CGetTradeClientToken(const CGetTradeClientToken& other);
    CGetTradeClientToken& operator=(const CGetTradeClientToken& other);

private:
    CGetTradeClientToken();
    static CGetTradeClientToken* createInstance();

    std::string m_token;
};
