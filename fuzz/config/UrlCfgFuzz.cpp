// Web-page address file: any content must load leniently, through the loader's own parsing.
#include "CUrlCfg.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Loading only overwrites the pages a file names: every input starts from no pages.
    CUrlCfg* cfg = CUrlCfg::GetInstance();
    static const CUrlCfg* const empty = new CUrlCfg(*cfg);
    *cfg = *empty;
    cfg->LoadCfgFromData(QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size)));
    volatile int length = cfg->GetRegisterUrl().size() + cfg->GetPCLive().size() + cfg->GetCFDUrl().size();
    (void)length;
    return 0;
}
