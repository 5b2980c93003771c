/*
 * Sets the constant event texts; the manufacturer stays empty.
 */
#include "CSensorsFixedInfo.h"

CSensorsFixedInfo::CSensorsFixedInfo()
    : m_type("track")
    , m_model(u8"Kest港美股")
{
}
