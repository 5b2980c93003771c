/*
 * Keeps copies of the few order fields that the progress popup and the row's click actions need,
 * so that they outlast the reply's records.
 */
#pragma once

#include "CRspIPOOrders.h"

#include <string>

// The dates of one new-share application that its allotment progress shows.
struct IpoStepInfo
{
    std::string name;
    std::string symbol;
    std::string exchange_code;
    std::string process_status;
    std::string frozen_date;
    std::string apply_date;
    std::string allot_date;
    std::string true_listing_date;

    static IpoStepInfo From(const CRspIPOOrders::StIPOOrder& order)
    {
        // Filled by position: the order here must follow the member order above, and as the
        // members are all strings a swapped pair would still compile.
        return {order.name,        order.symbol,     order.exchange_code, order.process_status,
                order.frozen_date, order.apply_date, order.allot_date,    order.true_listing_date};
    }
};
