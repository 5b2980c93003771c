#pragma once

// The quote reply classes under the bare names the data center's signals are spelled with:
// receivers connect those signals by signature text, which names the classes without their
// namespace.

#include "VornQtDataModuleQuoteResponseDyna.h"
#include "VornQtDataModuleQuoteResponseInstStatus.h"
#include "VornQtDataModuleQuoteResponseInstrumentList.h"
#include "VornQtDataModuleQuoteResponseKLine.h"
#include "VornQtDataModuleQuoteResponseLevel2.h"
#include "VornQtDataModuleQuoteResponseMMP.h"
#include "VornQtDataModuleQuoteResponseMin.h"
#include "VornQtDataModuleQuoteResponseStatic.h"
#include "VornQtDataModuleQuoteResponseStatistics.h"
#include "VornQtDataModuleQuoteResponseTick.h"
#include "VornQtDataModuleResponseQuoteBase.h"

using Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseDyna;
using Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseInstStatus;
using Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseInstrumentList;
using Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseKLine;
using Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseLevel2;
using Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseMMP;
using Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseMin;
using Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseStatic;
using Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseStatistics;
using Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseTick;

// The reply kinds the data center hands out.
#define VORNQT_QUOTEDATACENTER_REPLY_TYPES(X)   \
    X(VornQtDataModuleQuoteResponseDyna)        \
    X(VornQtDataModuleQuoteResponseInstStatus)  \
    X(VornQtDataModuleQuoteResponseInstrumentList) \
    X(VornQtDataModuleQuoteResponseKLine)       \
    X(VornQtDataModuleQuoteResponseLevel2)      \
    X(VornQtDataModuleQuoteResponseMMP)         \
    X(VornQtDataModuleQuoteResponseMin)         \
    X(VornQtDataModuleQuoteResponseStatic)      \
    X(VornQtDataModuleQuoteResponseStatistics)  \
    X(VornQtDataModuleQuoteResponseTick)
