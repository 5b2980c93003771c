/*
 * Turns a three-level JSON tree of market lists into nested hash maps and answers lookups by key.
 * Parsing goes downwards: each node reads its own flag and name, then hands its child objects to
 * the reader of the next level. The shared instance loads the file as part of its creation.
 * Lookups return references into the tree, or to empty records held by the same object, so callers
 * need no null check.
 */
#include "ListMarketCfg.h"

#include "CConfigFile.h"
#include "CPathMgr.h"
#include "ConfigLog.h"

#include <QDebug>
#include <QJsonObject>

#include <optional>

using namespace NListMarketCfg;

namespace {

// Only a JSON true or false counts; a number such as 1 or the text "true" leaves the flag as the
// caller set it.
void readFlag(const QJsonObject& node, bool& flag)
{
    const QJsonValue value = node.value(QLatin1String("showflag"));
    if (value.isBool())
        flag = value.toBool();
}

void readText(const QJsonObject& node, const char* name, std::string& text)
{
    const QJsonValue value = node.value(QLatin1String(name));
    if (value.isString())
        text = value.toString().toStdString();
}

// Calls build(name, object) for each member of parent[member] whose value is an object.
template <typename Build>
void forEachObjectMember(const QJsonObject& parent, const char* member, Build build)
{
    const QJsonValue list = parent.value(QLatin1String(member));
    if (!list.isObject())
        return;
    const QJsonObject object = list.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isObject())
            build(it.key().toStdString(), it.value().toObject());
    }
}

ListMarketSubSub readSubSub(const QJsonObject& node)
{
    ListMarketSubSub record;
    readFlag(node, record.showflag);
    readText(node, "CHname", record.CHname);
    readText(node, "market", record.market);
    readText(node, "bourse", record.bourse);
    return record;
}

// The flag and name of a first- or second-level node, and its list of child nodes.
template <typename Record, typename Children, typename ReadChild>
Record readListNode(const QJsonObject& node, const char* listName, Children Record::*children, ReadChild readChild)
{
    // One body serves both upper levels: the member pointer says which map receives the children,
    // and readChild builds each of them. Member names are unique within a JSON object, so emplace
    // finds no key taken.
    Record record;
    readFlag(node, record.showflag);
    readText(node, "CHname", record.CHname);
    forEachObjectMember(node, listName, [&](std::string key, const QJsonObject& child) {
        (record.*children).emplace(std::move(key), readChild(child));
    });
    return record;
}

ListMarketSub readSub(const QJsonObject& node)
{
    return readListNode(node, "thirdlist", &ListMarketSub::thirdlist, readSubSub);
}

ListMarketMain readMain(const QJsonObject& node)
{
    return readListNode(node, "secondlist", &ListMarketMain::secondlist, readSub);
}

} // namespace

// For example, a root member "A" whose "secondlist" holds "B", whose "thirdlist" holds "C" with
// "market" set to "M", gives tree["A"].secondlist["B"].thirdlist["C"].market equal to "M". Flags
// that are not given stay false and names stay empty.
ListMarketTree NListMarketCfg::ParseListMarketCfg(const QByteArray& json)
{
    const QJsonObject root = CConfigFile::LenientObject(json);
    ListMarketTree tree;
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.value().isObject())
            tree.emplace(it.key().toStdString(), readMain(it.value().toObject()));
    }
    return tree;
}

ListMarketCfg* ListMarketCfg::GetInstance()
{
    // The static is set from CreateInstance, so no caller gets the instance before the load was
    // tried. It is tried once: after a failure the tree stays empty and lookups give empty
    // records.
    static ListMarketCfg* const instance = CreateInstance();
    return instance;
}

ListMarketCfg* ListMarketCfg::CreateInstance()
{
    auto* cfg = new ListMarketCfg;
    cfg->InitCfg();
    return cfg;
}

ListMarketCfg::ListMarketCfg() = default;
ListMarketCfg::ListMarketCfg(const ListMarketCfg& other) = default;
ListMarketCfg::ListMarketCfg(ListMarketCfg&& other) noexcept = default;
ListMarketCfg& ListMarketCfg::operator=(const ListMarketCfg& other) = default;
ListMarketCfg& ListMarketCfg::operator=(ListMarketCfg&& other) noexcept = default;
ListMarketCfg::~ListMarketCfg() = default;

void ListMarketCfg::InitCfg()
{
    // Also fails while the configuration directory is unknown: never read from the filesystem root.
    const std::optional<QByteArray> bytes =
        CConfigFile::ReadPath(CPathMgr::ConfigFilePath(QStringLiteral("listmarketcfg.json")));
    if (!bytes) {
        qCWarning(lcKestConfig, "listmarketcfg.json Load Failed");
        return;
    }
    m_listMarket = ParseListMarketCfg(*bytes);
}

const ListMarketMain& ListMarketCfg::GetListMarketMain(const std::string& main) const
{
    // Uses find because operator[] would insert missing keys and is not available on a const map.
    // The reference lasts as long as this object and its tree are unchanged.
    const auto it = m_listMarket.find(main);
    return it == m_listMarket.end() ? m_emptyMain : it->second;
}

const ListMarketSub& ListMarketCfg::GetListMarketSub(const std::string& main, const std::string& sub) const
{
    const auto mainIt = m_listMarket.find(main);
    if (mainIt == m_listMarket.end())
        return m_emptySub;
    const auto& second = mainIt->second.secondlist;
    const auto it = second.find(sub);
    return it == second.end() ? m_emptySub : it->second;
}

const ListMarketSubSub& ListMarketCfg::GetListMarketSubSub(const std::string& main, const std::string& sub,
                                                          const std::string& subSub) const
{
    // A missing first or second key needs no test of its own: GetListMarketSub then gives
    // m_emptySub, whose thirdlist is empty, so the search below fails and m_emptySubSub is
    // returned.
    const ListMarketSub& second = GetListMarketSub(main, sub);
    const auto it = second.thirdlist.find(subSub);
    return it == second.thirdlist.end() ? m_emptySubSub : it->second;
}
