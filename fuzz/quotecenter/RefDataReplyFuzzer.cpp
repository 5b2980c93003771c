// The stock-detail, base-info and contract replies against any body: no crash, and a
// reply either files one record under the key its request asked for or files nothing.
#include "CReqContract.h"
#include "CReqStockBaseInfo.h"
#include "CReqStockDetail.h"
#include "CRspContract.h"
#include "CRspStockBaseInfo.h"
#include "CRspStockDetail.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// Gives the reply base's Parse, the step a transfer's body goes through.
template <class TRsp>
class Fed : public TRsp
{
public:
    using TRsp::Parse;
};

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Requests are only read while parsing; none is sent.
struct Requests
{
    CReqStockDetail detail{"", true, {}};
    CReqStockBaseInfo baseInfo{"", false, {}};
    CReqContract contract{"", true, {}};

    Requests()
    {
        detail.m_strSymbol = contract.m_strSymbol = baseInfo.m_strSymbol = "00700";
        detail.m_strExchange = contract.m_strExchange = "HKEX";
    }
};

Requests& TheRequests()
{
    static Requests* const requests = new Requests;
    return *requests;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    TheRequests();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string body(reinterpret_cast<const char*>(data), size);
    Requests& asked = TheRequests();

    Fed<CRspStockDetail> detail;
    detail.Parse(body, &asked.detail);
    const bool detailFiled = detail.HasStockDetail("00700", "HKEX");
    Check(!detailFiled || detail.status == 0.0);
    Check(!detail.HasStockDetail("00700HKEX", "") && !detail.HasStockDetail("00700", ""));
    detail.GetStockDetail("00700", "HKEX");
    // Read with a request of another kind, the reply files nothing and keeps what it has.
    detail.Parse(body, &asked.contract);
    Check(detail.HasStockDetail("00700", "HKEX") == detailFiled);

    Fed<CRspStockBaseInfo> baseInfo;
    baseInfo.Parse(body, &asked.baseInfo);
    Check(!baseInfo.HasStockBaseInfo("00700") || baseInfo.status == 0.0);
    baseInfo.GetStockBaseInfo("00700");

    Fed<CRspContract> contract;
    contract.Parse(body, &asked.contract);
    Check(!contract.HasContract("00700", "HKEX") || contract.status == 0.0);
    Check(!contract.HasContract("00700HKEX", ""));
    contract.GetContract("00700", "HKEX");

    // One accepted reply files under every reader alike.
    if (detail.status == 0.0 && contract.status == 0.0)
        Check(detailFiled == contract.HasContract("00700", "HKEX"));
    return 0;
}
