/*
 * Copies the picture text from the reply data as it is; no decoding is done here.
 */
#include "CRspImageCode.h"

namespace {

const CTradeResponse::TextKey<CRspImageCode> kOwnKeys[] = {
    {"image_code", &CRspImageCode::image_code},
};

} // namespace

void CRspImageCode::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspImageCode::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    ReadTexts(data, *this, kOwnKeys);
}
