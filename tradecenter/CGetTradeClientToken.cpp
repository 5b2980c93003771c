/*
 * Keeps one token text for the process in an instance made on first use; the getter returns a
 * copy, empty until a token is set.
 */
#include "CGetTradeClientToken.h"

#include <mutex>

CGetTradeClientToken::CGetTradeClientToken() = default;
CGetTradeClientToken::CGetTradeClientToken(const CGetTradeClientToken& other) = default;
CGetTradeClientToken& CGetTradeClientToken::operator=(const CGetTradeClientToken& other) = default;

CGetTradeClientToken* CGetTradeClientToken::GetInstance()
{
    static std::once_flag once;
    // Never deleted, so the pointer stays valid until the process ends.
    static CGetTradeClientToken* instance = nullptr;
    std::call_once(once, [] { instance = createInstance(); });
    return instance;
}

CGetTradeClientToken* CGetTradeClientToken::createInstance()
{
    return new CGetTradeClientToken;
}

const std::string CGetTradeClientToken::GetTradeClientToken() const
{
    return m_token;
}

void CGetTradeClientToken::SetTradeClientToken(const std::string& token)
{
    m_token = token;
}
