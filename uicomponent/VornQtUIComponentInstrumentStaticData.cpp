/*
 * Tests that an instrument is described well enough to chart; session times come two per session,
 * so 930, 1130, 1300, 1500 passes as two sessions.
 */
#include "VornQtUIComponentInstrumentStaticData.h"

bool VornQtUIComponentInstrumentStaticData::IsValid() const
{
    return !instrumentCode.empty() && !instrumentName.empty() && instrumentType != 0 && !tradeTimeList.empty()
        && tradeTimeList.size() % 2 == 0;
}
