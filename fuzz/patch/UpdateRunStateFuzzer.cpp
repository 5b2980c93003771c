// Bytes of the update run's state file: a record is taken only with a known step, and
// what is taken survives being written and read back.
#include "UpdateRunState.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace {

bool Same(const UpdateRunState& a, const UpdateRunState& b)
{
    return a.step == b.step && a.installation == b.installation && a.version == b.version && a.tree == b.tree;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const UpdateRunState state = UpdateRunState::Parse(bytes);
    if (state.step == UpdateRunState::Step::None) {
        if (!Same(state, UpdateRunState()))
            std::abort();
        return 0;
    }
    const UpdateRunState written = UpdateRunState::Parse(state.ToJson());
    if (written.step != state.step || !(written.tree == state.tree))
        std::abort();
    if (!Same(UpdateRunState::Parse(written.ToJson()), written))
        std::abort();
    // A record of another installation or version never counts as installed.
    if (state.Installed(state.installation + QLatin1String("x"), state.version)
        || state.Installed(state.installation, state.version + QLatin1String("x")))
        std::abort();
    return 0;
}
