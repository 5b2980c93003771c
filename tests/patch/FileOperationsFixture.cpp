/*
 * Turns short text lines into files, folders and links on disk and reads such a tree back as the
 * same kind of lines, so a test can compare whole trees as lists of strings. PlantTree writes
 * content first and sets modes at the end; TreeLines walks the tree through Collect, masks random
 * name parts and sorts the result. A failed ASSERT_EQ in these helpers leaves just the function it
 * stands in, and the caller goes on.
 */
#include "FileOperationsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace KestTest {

namespace {

std::string ModeText(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "@%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Recurses with a path relative to root, so the lines don't depend on where the tree lies. lstat
// describes the link itself, so a link to a folder is listed as name->target and not entered.
void Collect(const fs::path& root, const fs::path& relative, bool withModes, Lines& lines)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(root / relative)) {
        const fs::path name = relative / entry.path().filename();
        struct stat st {};
        ASSERT_EQ(::lstat(entry.path().c_str(), &st), 0) << entry.path();
        if (S_ISLNK(st.st_mode)) {
            lines.push_back(name.string() + "->" + fs::read_symlink(entry.path()).string());
        } else if (S_ISDIR(st.st_mode)) {
            lines.push_back(name.string() + "/" + (withModes ? ModeText(st.st_mode) : ""));
            Collect(root, name, withModes, lines);
        } else {
            lines.push_back(name.string() + "=" + ReadText(entry.path()) + (withModes ? ModeText(st.st_mode) : ""));
        }
    }
}

} // namespace

void PlantTree(const fs::path& root, const Lines& lines)
{
    fs::create_directories(root);
    std::vector<std::pair<fs::path, mode_t>> modes;
    for (const std::string& line : lines) {
        std::string spec = line;
        std::optional<mode_t> mode;
        const auto at = spec.rfind('@');
        // The mode is split off at the last '@', so "a=x@y@0444" keeps "x@y" as content. Links
        // skip this, and an '@' in their target stays.
        if (at != std::string::npos && spec.find("->") == std::string::npos) {
            mode = static_cast<mode_t>(std::stoul(spec.substr(at + 1), nullptr, 8));
            spec.resize(at);
        }
        if (const auto arrow = spec.find("->"); arrow != std::string::npos) {
            const fs::path link = root / spec.substr(0, arrow);
            fs::create_directories(link.parent_path());
            fs::create_symlink(spec.substr(arrow + 2), link);
            continue;
        }
        fs::path path;
        // The first '=' ends the name, so the text may hold more of them.
        if (const auto equals = spec.find('='); equals != std::string::npos) {
            path = root / spec.substr(0, equals);
            fs::create_directories(path.parent_path());
            // The temporary stream closes at the end of this statement, so the content is written
            // out before any mode is set.
            std::ofstream(path, std::ios::binary) << spec.substr(equals + 1);
        } else {
            path = root / spec;
            fs::create_directories(path);
        }
        if (mode)
            modes.emplace_back(path, *mode);
    }
    // Deepest first, so a read-only folder is closed after what lies below it.
    for (auto it = modes.rbegin(); it != modes.rend(); ++it)
        ASSERT_EQ(::chmod(it->first.c_str(), it->second), 0) << it->first;
}

Lines TreeLines(const fs::path& root, bool withModes)
{
    Lines lines;
    if (!fs::exists(fs::symlink_status(root)))
        return lines;
    Collect(root, fs::path(), withModes, lines);
    // Masked before sorting, since otherwise the order would depend on the random characters.
    for (std::string& line : lines)
        line = WithoutRandomNames(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::string WithoutRandomNames(std::string text)
{
    static const std::regex random("(moz|\\.kest-copy-)[A-Za-z0-9]{6}");
    return std::regex_replace(text, random, "$1XXXXXX");
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace KestTest
