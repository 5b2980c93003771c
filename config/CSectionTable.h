#pragma once

#include <QJsonObject>

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <utility>

// A configuration table read once and then only looked up:
// section number -> (key -> value), keys ordered.
template <typename Section>
class CSectionTable
{
public:
    using Keys = std::map<std::string, std::string>;

    // Number of `name` in a list of names indexed by number (exact match); -1 when absent.
    template <std::size_t N>
    static Section FromName(const std::string& name, const std::array<const char*, N>& names)
    {
        for (std::size_t i = 0; i < N; ++i) {
            if (name == names[i])
                return static_cast<Section>(i);
        }
        return static_cast<Section>(-1);
    }

    // key -> prefix + text for every string member of `object`; members of other kinds are skipped.
    static Keys ReadKeys(const QJsonObject& object, const std::string& prefix)
    {
        Keys keys;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (it.value().isString())
                keys[it.key().toStdString()] = prefix + it.value().toString().toStdString();
        }
        return keys;
    }

    std::string Find(Section section, const std::string& key) const
    {
        const auto sectionIt = m_sections.find(section);
        if (sectionIt == m_sections.end())
            return std::string();
        const auto keyIt = sectionIt->second.find(key);
        return keyIt == sectionIt->second.end() ? std::string() : keyIt->second;
    }

    void Store(Section section, Keys keys) { m_sections[section] = std::move(keys); }
    void Clear() { m_sections.clear(); }

private:
    std::map<Section, Keys> m_sections;
};
