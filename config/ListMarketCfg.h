#pragma once

#include "kestconfig_export.h"

#include <QByteArray>

#include <string>
#include <unordered_map>

namespace NListMarketCfg {

struct ListMarketSubSub
{
    bool showflag = false;
    std::string CHname;
    std::string market;
    std::string bourse;
};

struct ListMarketSub
{
    bool showflag = false;
    std::string CHname;
    std::unordered_map<std::string, ListMarketSubSub> thirdlist;
};

struct ListMarketMain
{
    bool showflag = false;
    std::string CHname;
    std::unordered_map<std::string, ListMarketSub> secondlist;
};

using ListMarketTree = std::unordered_map<std::string, ListMarketMain>;

// Reads the text of "listmarketcfg.json" leniently: invalid JSON gives an empty tree,
// members of the wrong kind are skipped, every member of a node is optional.
KESTCONFIG_EXPORT ListMarketTree ParseListMarketCfg(const QByteArray& json);

} // namespace NListMarketCfg

// The market-list tree of "listmarketcfg.json" in the configuration directory, read
// once on first use and read-only afterwards (lookups are safe from any thread).
class KESTCONFIG_EXPORT ListMarketCfg
{
public:
    static ListMarketCfg* GetInstance();

    ListMarketCfg(const ListMarketCfg& other);
    ListMarketCfg(ListMarketCfg&& other) noexcept;
    ListMarketCfg& operator=(const ListMarketCfg& other);
    ListMarketCfg& operator=(ListMarketCfg&& other) noexcept;
    ~ListMarketCfg();

    // A missing key at any level gives the empty record of the requested level.
    const NListMarketCfg::ListMarketMain& GetListMarketMain(const std::string& main) const;
    const NListMarketCfg::ListMarketSub& GetListMarketSub(const std::string& main, const std::string& sub) const;
    const NListMarketCfg::ListMarketSubSub& GetListMarketSubSub(const std::string& main, const std::string& sub,
                                                                const std::string& subSub) const;

private:
    ListMarketCfg();

    static ListMarketCfg* CreateInstance();
    void InitCfg();

    NListMarketCfg::ListMarketTree m_listMarket;
    NListMarketCfg::ListMarketMain m_emptyMain;
    NListMarketCfg::ListMarketSub m_emptySub;
    NListMarketCfg::ListMarketSubSub m_emptySubSub;
};
