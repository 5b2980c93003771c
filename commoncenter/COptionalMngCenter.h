#pragma once

#include "kestcommoncenter_export.h"

#include <memory>

class CHttpDataComponent;

// The watch-list back end's request center. Its registry hands out CReqOptionalAdd,
// CReqOptionalDel and CReqOptionalModify (POST, replies in the shared CRspOptional)
// and CReqOptionalLists (GET, replies in CRspOptionalLists), each bound to the URL
// that the API URL table gives under section optional for "add", "del", "modify" and
// "lists".
class KESTCOMMONCENTER_EXPORT COptionalMngCenter
{
public:
    static COptionalMngCenter* GetInstance();

    COptionalMngCenter(const COptionalMngCenter& other) = default;
    COptionalMngCenter(COptionalMngCenter&& other) noexcept = default;
    COptionalMngCenter& operator=(const COptionalMngCenter& other) = default;
    COptionalMngCenter& operator=(COptionalMngCenter&& other) noexcept = default;
    ~COptionalMngCenter() = default;

    // Replaces the registry by a new one with the URLs the API URL table now gives.
    // For tests; requests taken from the old registry still finish against it.
    void Reload();

    std::shared_ptr<CHttpDataComponent> m_component;

private:
    COptionalMngCenter();
    static COptionalMngCenter* CreateInstance();
    void Init();
};
