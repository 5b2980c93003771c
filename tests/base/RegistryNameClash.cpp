// Types whose typeid names equal those of same-named types in another file's anonymous
// namespace: the registry keys by name, so only its run-time type test tells them apart.
#include "CHttpDataComponent.h"
#include "HttpProbes.h"

#include <string>

namespace {

class ClashRequest : public ProbeRequest
{
public:
    using ProbeRequest::ProbeRequest;
};

class ClashResponse : public ProbeResponse
{
};

} // namespace

std::string RegisterNameClashTypes(CHttpDataComponent& registry)
{
    registry.Register<ClashRequest, ClashResponse>("http://127.0.0.1:1/clash", true);
    return std::string(typeid(ClashRequest).name()) + "|" + typeid(ClashResponse).name();
}
