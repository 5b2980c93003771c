// Server bytes through the reply factory and every read-out of the object it makes.
#include "VexaDataModuleCommonBaseBody.h"
#include "VexaDataModuleCommonBaseError.h"
#include "VexaDataModuleCommonBaseHead.h"
#include "VexaDataModuleCommonExtensions.h"
#include "VexaDataModuleCommonKeyValue.h"
#include "VexaDataModuleCommonResponseBase.h"
#include "utils/VexaDataModuleByteBuffer.h"

#include <climits>
#include <cstdint>
#include <cstdio>

using namespace Tavrel::DataModule;

// Silences standard output once, then turns each input into a byte buffer, lets the factory build
// a response from it and walks through its head, error, extensions and body before printing and
// serializing it. Nothing is compared; the run only has to get through every call.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Decoding failures print a line each; keep the run quiet.
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The buffer takes its length as an int, so larger inputs are skipped before the cast.
    if (size > INT_MAX)
        return 0;
    const Utils::VexaDataModuleByteBuffer buffer(reinterpret_cast<const char*>(data), static_cast<int>(size));
    Common::VexaDataModuleCommonResponseBase factory;
    bool created = false;
    // The returned pointer alone decides whether to go on; the created flag is not looked at.
    const auto response = factory.CreateFromText(&buffer, created);
    if (!response)
        return 0;
    // Head, error, extensions and body are used without null checks, so every response the factory
    // returns must have them.
    Common::VexaDataModuleCommonBaseHead* head = response->GetHead();
    (void)head->GetReqID();
    (void)head->GetMsgID();
    (void)head->GetSender();
    Common::VexaDataModuleCommonBaseError* error = head->GetError();
    (void)error->GetCode();
    (void)error->GetExtensions()->GetElementsCount();
    const Common::VexaDataModuleCommonExtensions* extensions = head->GetExtensions();
    for (int i = 0; i < extensions->GetElementsCount(); ++i)
        (void)extensions->GetElement(i)->GetKey();
    (void)response->GetBody()->HasMsgData();
    (void)response->IsQuote();
    (void)response->IsOther();
    (void)response->ToString();
    (void)response->Serialize();
    return 0;
}
