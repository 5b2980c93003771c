/*
 * Keeps futures contract terms by the symbol and exchange of the request that asked for them. The
 * terms sit directly in the data object, and kContractKeys names no symbol or exchange, so the
 * identity of a record comes from the CReqContract alone.
 */
#include "CRspContract.h"

#include "CReqContract.h"
#include "RefDataReader.h"

namespace {

using Contract = CRspContract::StContract;
using RefDataReader::TextKey;

const TextKey<Contract> kContractKeys[] = {
    {"market_name", &Contract::market_name},
    {"currency_type", &Contract::currency_type},
    {"relate_stock_name", &Contract::relate_stock_name},
    {"type", &Contract::type},
    {"contract_unit", &Contract::contract_unit},
    {"min_num", &Contract::min_num},
    {"value", &Contract::value},
    {"trade_time", &Contract::trade_time},
    {"utc", &Contract::utc},
    {"last_sale_date", &Contract::last_sale_date},
    {"first_notice_date", &Contract::first_notice_date},
};

} // namespace

CRspContract::StContract CRspContract::GetContract(const std::string& symbol, const std::string& exchange) const
{
    const auto it = m_mapContract.find({symbol, exchange});
    return it == m_mapContract.end() ? StContract() : it->second;
}

// Tells a filed record whose texts are all empty from no record, which GetContract returns alike.
bool CRspContract::HasContract(const std::string& symbol, const std::string& exchange) const
{
    return m_mapContract.count({symbol, exchange}) != 0;
}

void CRspContract::ParseDatainJson(const QJsonObject* data, const CHttpRequest* request)
{
    const auto* asked = dynamic_cast<const CReqContract*>(request);
    if (!asked || !data || !RefDataReader::Accepted(*this))
        return;
    // Starts from a fresh record, so no text of an earlier reply for the same pair survives the
    // replacement.
    StContract contract;
    RefDataReader::Texts(*data, contract, kContractKeys);
    m_mapContract[{asked->m_strSymbol, asked->m_strExchange}] = std::move(contract);
}
