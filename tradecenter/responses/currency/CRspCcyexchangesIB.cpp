/*
 * Fills the reply's own texts, the cash list and a map from source currency to its exchange
 * options. Sections carry a nested list, so they are read into a temporary vector first and their
 * options are then moved into the map.
 */
#include "CRspCcyexchangesIB.h"

namespace {

const CTradeResponse::TextKey<CRspCcyexchangesIB> kOwnKeys[] = {
    {"total_avail_cash", &CRspCcyexchangesIB::total_avail_cash},
    {"is_summer_time", &CRspCcyexchangesIB::is_summer_time},
    {"arrears", &CRspCcyexchangesIB::arrears},
    {"base_ccy", &CRspCcyexchangesIB::base_ccy},
};

const CTradeResponse::TextKey<CRspCcyexchangesIB::StCashInfoIB> kStCashInfoIBKeys[] = {
    {"currency", &CRspCcyexchangesIB::StCashInfoIB::currency},
    {"value", &CRspCcyexchangesIB::StCashInfoIB::value},
    {"name", &CRspCcyexchangesIB::StCashInfoIB::name},
};

const CTradeResponse::TextKey<CRspCcyexchangesIB::StOptions> kStOptionsKeys[] = {
    {"ccy", &CRspCcyexchangesIB::StOptions::ccy},
    {"ccy_name", &CRspCcyexchangesIB::StOptions::ccy_name},
};

const CTradeResponse::TextKey<CRspCcyexchangesIB::StSectionsIB> kStSectionsIBKeys[] = {
    {"currency", &CRspCcyexchangesIB::StSectionsIB::currency},
    {"name", &CRspCcyexchangesIB::StSectionsIB::name},
};

} // namespace

void CRspCcyexchangesIB::ResetForReply()
{
    // sections has to start empty for each reply, since emplace leaves an existing key alone.
    ResetKeeping(*this);
}

void CRspCcyexchangesIB::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    ReadTexts(data, *this, kOwnKeys);
    cash = ReadList(data, "cash", kStCashInfoIBKeys);
    // A callback is used because the key table covers only the text members, while each section
    // also has an options array. Of two USD sections, one offering HKD and a later one CNH, only
    // the HKD options are kept. The section's name is not carried into the map.
    std::vector<StSectionsIB> read =
        ReadList<StSectionsIB>(data, "sections", [this](const QJsonObject* item, StSectionsIB& section) {
            ReadTexts(item, section, kStSectionsIBKeys);
            section.options = ReadList(item, "options", kStOptionsKeys);
        });
    // The first section of a currency wins.
    for (StSectionsIB& section : read)
        sections.emplace(section.currency, std::move(section.options));
}
