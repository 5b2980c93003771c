#pragma once

// Page numbers of one page of a paged reply (its "page_info" object).
struct TradePageInfo
{
    int total = 0;     // records in all
    int page_sum = 0;  // pages in all
    int page = 0;      // this page, from 1
    int page_size = 0; // rows per page
};
