#pragma once

#include "kestcommoncenter_export.h"

#include <string>

// Texts that every usage event of this product carries unchanged.
class KESTCOMMONCENTER_EXPORT CSensorsFixedInfo
{
public:
    CSensorsFixedInfo();

    // "track"
    const std::string& GetEventType() const { return m_type; }
    // empty
    const std::string& GetManufacturer() const { return m_manufacturer; }
    // "Kest港美股"
    const std::string& GetModel() const { return m_model; }

private:
    std::string m_type;
    std::string m_manufacturer;
    std::string m_model;
};
