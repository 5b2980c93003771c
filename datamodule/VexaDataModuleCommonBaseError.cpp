/*
 * Wraps a private copy of an envelope error and answers from it, so the view doesn't depend on the
 * lifetime of its source. Each value has a presence test beside it, because a getter alone can't
 * tell an absent field from one that was sent with the fallback value.
 */
#include "VexaDataModuleCommonBaseError.h"

#include "VexaDataModuleCommonExtensions.h"

#include "base.pb.h"

namespace Tavrel::DataModule::Common {

VexaDataModuleCommonBaseError::VexaDataModuleCommonBaseError()
    : m_message(std::make_unique<vexaproto::BaseError>())
{
}

VexaDataModuleCommonBaseError::VexaDataModuleCommonBaseError(const vexaproto::BaseError& source)
    : m_message(std::make_unique<vexaproto::BaseError>(source))
{
}

VexaDataModuleCommonBaseError::~VexaDataModuleCommonBaseError() = default;

bool VexaDataModuleCommonBaseError::HasCode() const
{
    return m_message->has_code();
}

int64_t VexaDataModuleCommonBaseError::GetCode() const
{
    // A result of 0 means either an absent code or a code sent as 0; HasCode separates the two.
    return m_message->has_code() ? m_message->code() : 0;
}

bool VexaDataModuleCommonBaseError::HasMessage() const
{
    return m_message->has_message();
}

std::string VexaDataModuleCommonBaseError::GetMessage() const
{
    return m_message->message();
}

bool VexaDataModuleCommonBaseError::HasSource() const
{
    return m_message->has_source();
}

std::string VexaDataModuleCommonBaseError::GetSource() const
{
    return m_message->source();
}

bool VexaDataModuleCommonBaseError::HasExtensions() const
{
    return m_message->has_extensions();
}

const VexaDataModuleCommonExtensions* VexaDataModuleCommonBaseError::GetExtensions()
{
    // Absent extensions give an empty view, not null, so HasExtensions is the way to detect
    // absence.
    m_extensions = m_message->has_extensions()
        ? std::make_unique<VexaDataModuleCommonExtensions>(m_message->extensions())
        : std::make_unique<VexaDataModuleCommonExtensions>();
    return m_extensions.get();
}

} // namespace Tavrel::DataModule::Common
