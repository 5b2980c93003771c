// Gives the base library's legacy buffer cipher its default key from the deployment
// settings as soon as this library is loaded.
#include "CDeployCfg.h"
#include "TAesClass.h"

namespace {

std::string DeployedAesKey()
{
    return CDeployCfg::GetInstance()->GetAesDefaultKey();
}

const bool g_installed = [] {
    TAesClass::SetDefaultKeySource(&DeployedAesKey);
    return true;
}();

} // namespace
