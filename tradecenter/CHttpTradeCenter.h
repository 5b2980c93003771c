#pragma once

#include "kesttradecenter_export.h"

#include <memory>

class CHttpDataComponent;

// The process-wide trade request center: its registry holds every call of the trading
// back ends, each bound to the address that the API table gave when the center was
// created. Created on first use and never destroyed.
class KESTTRADECENTER_EXPORT CHttpTradeCenter
{
public:
    static CHttpTradeCenter* GetInstance();

    CHttpTradeCenter(const CHttpTradeCenter& other);
    CHttpTradeCenter(CHttpTradeCenter&& other) noexcept;
    CHttpTradeCenter& operator=(const CHttpTradeCenter& other);
    CHttpTradeCenter& operator=(CHttpTradeCenter&& other) noexcept;
    ~CHttpTradeCenter();

    std::shared_ptr<CHttpDataComponent> m_component;

private:
    CHttpTradeCenter();
    static CHttpTradeCenter* CreateInstance();
    void Init();
};
