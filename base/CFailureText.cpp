/*
 * Maps each way a call can end without a usable answer to a fixed sentence in the client's
 * language.
 */
#include "CFailureText.h"

#include <QNetworkReply>

std::string CFailureText::ForTransfer(int code)
{
    if (code == QNetworkReply::TimeoutError)
        return "服务响应超时，请稍后重试";
    // HTTP error statuses: the service was reached but could not serve the call.
    const bool answeredWithError = (code >= QNetworkReply::ContentAccessDenied && code <= QNetworkReply::UnknownContentError)
                                   || (code >= QNetworkReply::InternalServerError && code <= QNetworkReply::UnknownServerError);
    if (answeredWithError)
        return "服务暂时不可用，请稍后重试";
    // Reached for codes outside both ranges, such as ConnectionRefusedError or HostNotFoundError,
    // where no HTTP status came back.
    return "无法连接服务，请检查网络后重试";
}

std::string CFailureText::ForUnreadableReply()
{
    return "服务返回的数据无法识别，请稍后重试";
}

std::string CFailureText::ForUnsentCall()
{
    return "请求未能发送，请联系客服";
}
