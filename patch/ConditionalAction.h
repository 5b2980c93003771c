#pragma once

#include "Action.h"
#include "Manifest.h"
#include "UpdateCode.h"

#include <optional>
#include <string>

// An action that applies only when a test path is present (`kWhenPresent`) or absent.
// The manifest gives the test path first; it is looked at in Prepare, before any action
// has changed the tree. When the condition does not hold the action does nothing.
template <class Base, bool kWhenPresent>
class KESTPATCH_EXPORT ConditionalAction : public Base
{
public:
    using Base::Base;

    int Parse(std::string_view& line) override
    {
        m_test = get_valid_path(line, false);
        if (!m_test || !NextToken("\"", line))
            return UpdateCode::ParseError;
        return Base::Parse(line);
    }

    int Prepare() override
    {
        const auto absolute = this->InTree(*m_test, "PREPARE CONDITION");
        if (!absolute)
            return UpdateCode::WriteFailed;
        if ((PathPresence(*absolute) == 1) != kWhenPresent) {
            m_test.reset();
            return UpdateCode::Ok;
        }
        return Base::Prepare();
    }

    int Execute() override { return m_test ? Base::Execute() : UpdateCode::Ok; }

    void Finish(int status) override
    {
        if (m_test)
            Base::Finish(status);
    }

private:
    std::optional<std::string> m_test; // none once the condition did not hold
};
