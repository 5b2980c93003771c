#pragma once

#include "vornqtquotedatacenter_export.h"

#include <QMetaType>

#include <cstdint>
#include <limits>
#include <string>

// Identity of a quote request and of every answer to it: what the data center returns for a
// request and passes along with each answer. One layout under three names, so that a reply
// context can be handed on as common info unchanged.
struct VORNQTQUOTEDATACENTER_EXPORT VornQtQuoteDataCenterCommonInfo
{
    uint64_t reqID = 0;
    // The quote protocol's message id: of the request where a request is described, of the
    // answer (1026 snapshot, 1030 minutes, 1034 statistics, 1038 static …) where an answer is.
    int msgID = 1;
    std::string exchange; // as the caller gave it, "DELAY_" prefix and all
    std::string code;
    int period = 0;  // K-line period (1 to 15) of a K-line request or answer, 0 for other kinds
    int subType = 0; // 1 one-shot, 2 subscription, 3 unsubscription
    // A further text of the request: the industry of an instrument-list request; empty otherwise.
    std::string detail;
    // The count the request asked for (tick count, K-line limit); INT64_MIN when none.
    int64_t count = std::numeric_limits<int64_t>::min();

    bool operator==(const VornQtQuoteDataCenterCommonInfo& other) const;
    bool operator!=(const VornQtQuoteDataCenterCommonInfo& other) const { return !(*this == other); }
};

using VornQtQutoteDataCenterResponseInfo = VornQtQuoteDataCenterCommonInfo;
using VornQtQutoteDataCenterRequestInfo = VornQtQuoteDataCenterCommonInfo;

Q_DECLARE_METATYPE(VornQtQuoteDataCenterCommonInfo)

// Registers the record, its two other names and the reply pointer types under the names the
// data center's signals spell, for queued and text-based connections. Runs when the library
// loads; calling it again does no harm.
VORNQTQUOTEDATACENTER_EXPORT void VornQtQuoteDataCenterRegisterMetaTypes();
