// Manifest bytes: parse them into an action queue over a small fixed tree and archive,
// without running any action. The result must be one of the parser's codes, and parsing
// must leave the tree alone. The bytes go in as they are and, as an update reads them,
// through a manifest file.
#include "ActionQueue.h"
#include "Manifest.h"
#include "MarReader.h"
#include "UpdateWorkspace.h"

#include <QtGlobal>

#include <bzlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path g_root;
std::unique_ptr<UpdateWorkspace> g_workspace;

void Write(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out)
        std::abort();
}

std::string BigEndian(uint32_t value)
{
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// An archive of one item, "a".
std::string SmallArchive()
{
    char text[] = "new a";
    char packed[256];
    unsigned int packedSize = sizeof packed;
    if (BZ2_bzBuffToBuffCompress(packed, &packedSize, text, sizeof text - 1, 9, 0, 0) != BZ_OK)
        std::abort();
    const std::string item(packed, packedSize);
    const std::string entry = BigEndian(8) + BigEndian(uint32_t(item.size())) + BigEndian(0644) + "a" + '\0';
    return "MAR1" + BigEndian(uint32_t(8 + item.size())) + item + BigEndian(uint32_t(entry.size())) + entry;
}

void Silent(QtMsgType, const QMessageLogContext&, const QString&)
{
}

void RemoveRoot()
{
    std::error_code error;
    fs::remove_all(g_root, error);
}

bool IsParserCode(int code)
{
    return code == 0 || code == 3 || code == 8 || code == 17;
}

void Parse(std::string_view text)
{
    ActionQueue queue;
    if (!IsParserCode(ParseManifest(text, *g_workspace, queue)))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/kest-manifest-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return 1;
    g_root = pattern;
    std::atexit(RemoveRoot);
    qInstallMessageHandler(Silent);

    const fs::path tree = g_root / "tree";
    Write(tree / "a", "a");
    Write(tree / "d/b", "b");
    Write(tree / "d/e/c", "c");
    fs::create_symlink("a", tree / "ln");
    fs::create_symlink("d", tree / "dl");
    Write(tree / "precomplete", "# list\nremove \"a\"\nremove-cc \"x\"\nrmdir \"d/\"\n");
    Write(g_root / "update.mar", SmallArchive());
    if (MarReader::GetInstance()->Open(g_root / "update.mar") != 0)
        std::abort();
    g_workspace = std::make_unique<UpdateWorkspace>(tree, g_root / "patchdata", *MarReader::GetInstance());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Parse(bytes);

    const fs::path manifest = g_root / "test.manifest";
    Write(manifest, bytes);
    if (const auto text = GetManifestContents(manifest))
        Parse(*text);

    // Parsing reads the tree and the precomplete list but never changes them.
    std::error_code error;
    if (!fs::exists(g_workspace->Tree().root() / "precomplete", error) || fs::exists(g_root / "patchdata", error))
        std::abort();
    return 0;
}
