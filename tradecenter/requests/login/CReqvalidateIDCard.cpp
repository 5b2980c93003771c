/*
 * Builds the identity-card check, used both as a second factor and to open a password reset.
 */
#include "CReqvalidateIDCard.h"

#include "CTradeForm.h"

CReqvalidateIDCard::CReqvalidateIDCard(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                       CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
}

CReqvalidateIDCard::~CReqvalidateIDCard() = default;

void CReqvalidateIDCard::ToForm(QtHttpClient::Form* form)
{
    // An empty random_code is still handed to Text; that marks the reset case.
    CTradeForm(form, *this)
        .Text("token", token)
        .Text("id_card", id_card)
        .Text("random_code", random_code);
}
