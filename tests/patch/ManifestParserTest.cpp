/*
 * Feeds manifest texts to the parser and checks return codes and exact log lines. The main table
 * parses each text into a new ActionQueue and, if that succeeds, runs Prepare, whose log reveals
 * which paths the parser took and in what order. A complete update also draws in actions from a
 * precomplete file in the tree, so a case can plant one. Two smaller tests cover the layers below:
 * splitting text into tokens, and reading a manifest from disk with its checks on file type, size
 * and encoding.
 */
#include "ActionQueue.h"
#include "CUpdateManager.h"
#include "FileOperationsFixture.h"
#include "LogRecorder.h"
#include "Manifest.h"
#include "MarReader.h"
#include "UpdateWorkspace.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using KestTest::Lines;
using KestTest::PlantTree;

namespace {

class ManifestParserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The manager is reached through GetInstance() and not created per test, so it is reset
        // before each test to keep earlier state out.
        CUpdateManager::GetInstance()->Reset();
    }

    // A subfolder and not the temporary folder itself, so a case can delete and replant the tree
    // while patchdata has its place beside it.
    fs::path Tree() const { return fs::path(m_dir.path().toStdString()) / "tree"; }

    // Lines recorded, with the tree's path written "{tree}".
    Lines Recorded(const KestTest::LogRecorder& log) const
    {
        Lines lines;
        for (const QString& message : log.Messages()) {
            std::string line = message.toStdString();
            // Replaces the first occurrence in a message, which is enough for the messages here,
            // as they name the tree at most once.
            if (const auto at = line.find(Tree().string()); at != std::string::npos)
                line.replace(at, Tree().string().size(), "{tree}");
            lines.push_back(line);
        }
        return lines;
    }

    QTemporaryDir m_dir;
};

// The manifest's lines and paths: the codes of parsing (and, once parsed, of preparing,
// whose log shows the paths taken) and every log line.
TEST_F(ManifestParserTest, LinesAndPaths)
{
    // Fills the prepared column where parsing is expected to fail. It is not compared then,
    // because Prepare runs just for cases whose expected parse code is 0.
    const int kNotRun = 99;
    // Comes after the specific reason when a line is rejected and is followed by that line's text.
    // The rmrfdir cases expect the specific reason alone.
    const std::string generic = "DoUpdate: error parsing manifest line: ";
    struct Case
    {
        const char* name;
        Lines tree;
        std::string manifest;
        int parsed;
        int prepared;
        Lines log;
    };
    // Paths that start with a drive letter are recognised by character, not by byte: in "中:x" the
    // colon is the second character but the fourth byte, and it is refused, while "ab:c" with the
    // colon third is accepted as a name. The case with a NUL passes the length 9 explicitly, since
    // a string built from the bare literal would end at the NUL. In the complete case with a
    // precomplete file, the actions from that file come before the manifest's own, so old and od/
    // are prepared before a.
    const Case cases[] = {
        {"comments only", {}, "# one\r\n#two\n\n", 0, 7, {"empty action list"}},
        {"'..' anywhere", {}, "add \"a/../b\"", 8, kNotRun,
         {"get_valid_path: paths must not contain '..': a/../b", generic + "add \"a/../b\""}},
        {"the tree itself", {}, "add \".\"", 8, kNotRun,
         {"get_valid_path: paths must not name the tree or contain empty or '.' names: .", generic + "add \".\""}},
        {"the tree as a folder", {}, "rmdir \"./\"", 8, kNotRun,
         {"get_valid_path: paths must not name the tree or contain empty or '.' names: .", generic + "rmdir \"./\""}},
        {"a file named after the tree", {}, "remove \"./\"", 8, kNotRun,
         {"get_valid_path: paths must not name the tree or contain empty or '.' names: ./",
          generic + "remove \"./\""}},
        {"'.' inside", {}, "patch \"p\" \"a/./b\"", 8, kNotRun,
         {"get_valid_path: paths must not name the tree or contain empty or '.' names: a/./b",
          generic + "patch \"p\" \"a/./b\""}},
        {"empty name inside", {}, "add \"a//b\"", 8, kNotRun,
         {"get_valid_path: paths must not name the tree or contain empty or '.' names: a//b", generic + "add \"a//b\""}},
        {"rmrfdir of the tree", {}, "rmrfdir \"./\"", 8, kNotRun,
         {"get_valid_path: paths must not name the tree or contain empty or '.' names: ."}},
        {"a name with dots is a name", {}, "add \".hidden.d/x.so\"", 0, 0, {"PREPARE ADD .hidden.d/x.so"}},
        {"drive letter", {}, "add \"C:/x\"", 8, kNotRun,
         {"get_valid_path: path must be relative: C:/x", generic + "add \"C:/x\""}},
        {"leading slash", {}, "remove \"/etc/passwd\"", 8, kNotRun,
         {"get_valid_path: path must be relative: /etc/passwd", generic + "remove \"/etc/passwd\""}},
        {"leading backslash", {}, "add \"\\x\"", 8, kNotRun,
         {"get_valid_path: path must be relative: \\x", generic + "add \"\\x\""}},
        {"colon after a character of three bytes", {}, "add \"中:x\"", 8, kNotRun,
         {"get_valid_path: path must be relative: 中:x", generic + "add \"中:x\""}},
        {"colon later is a name", {}, "add \"ab:c\"", 0, 0, {"PREPARE ADD ab:c"}},
        {"rmdir without the trailing slash", {}, "rmdir \"d\"", 8, kNotRun,
         {"get_valid_path: directory paths must have a trailing forward slash: d", generic + "rmdir \"d\""}},
        {"two blanks make the path a blank", {}, "add  \"a\"", 0, 0, {"PREPARE ADD  "}},
        {"type on a later line", {}, "add \"a\"\ntype \"complete\"", 8, kNotRun, {"DoUpdate: unknown token: type"}},
        {"unknown keyword", {}, "copy \"a\" \"b\"", 8, kNotRun, {"DoUpdate: unknown token: copy"}},
        {"line of blanks", {}, "add \"a\"\n \t\n", 8, kNotRun, {"DoUpdate: token not found in manifest"}},
        {"NUL in a path", {}, std::string("add \"a\0b\"", 9), 8, kNotRun,
         {"get_valid_path: paths must not contain a NUL character: " + std::string("a\0b", 3),
          generic + std::string("add \"a\0b\"", 9)}},
        {"backslash in a path", {}, "add \"a\\b\"", 8, kNotRun,
         {"get_valid_path: paths must not contain a backslash: a\\b", generic + "add \"a\\b\""}},
        {"empty quoted path", {}, "add \"\"", 8, kNotRun,
         {"get_valid_path: unable to determine path: \"\"", generic + "add \"\""}},
        {"two arguments without a separator", {}, "add-if \"t\"\"p\"", 8, kNotRun,
         {"get_valid_path: unable to determine path: ", generic + "add-if \"t\"\"p\""}},
        {"patch without a path", {}, "patch \"x.patch\"", 8, kNotRun, {generic + "patch \"x.patch\""}},
        {"rmrfdir without the trailing slash", {}, "rmrfdir \"d\"", 8, kNotRun,
         {"get_valid_path: directory paths must have a trailing forward slash: d"}},
        {"rmrfdir without a path", {}, "rmrfdir", 8, kNotRun, {"get_valid_path: unable to determine path: "}},
        {"rmrfdir over a name holding a quote", {"q/a\"b=x"}, "rmrfdir \"q/\"", 8, kNotRun,
         {"add_dir_entries: path holds a double quote: q/a\"b", "add_dir_entries Parse error on recurse: q/a\"b, err: 8"}},
        {"type first, runs of line ends", {}, "# head\r\n\r\ntype \"partial\"\r\n\r\n\nadd \"a\"\r\rremove \"gone\"\n", 0, 0,
         {"UPDATE TYPE partial", "PREPARE ADD a"}},
        {"type without a value", {}, "type\nadd \"a\"", 0, 0, {"UPDATE TYPE ", "PREPARE ADD a"}},
        {"complete without precomplete", {}, "type \"complete\"\nadd \"a\"", 0, 0,
         {"UPDATE TYPE complete", "GetManifestContents: error opening manifest file: {tree}/precomplete",
          "AddPreCompleteActions: error getting contents of precomplete manifest", "PREPARE ADD a"}},
        {"complete with a precomplete that is still there",
         {"precomplete=# list\nremove \"old\"\nremove-cc \"x\"\nrmdir \"od/\"\n", "old=o", "od/"},
         "type \"complete\"\nadd \"a\"", 0, 0,
         {"UPDATE TYPE complete", "PREPARE REMOVEFILE old", "PREPARE REMOVEDIR od/", "PREPARE ADD a"}},
        {"precomplete with an unknown line", {"precomplete=remove \"old\"\nfrob \"x\"\n"}, "type \"complete\"", 8,
         kNotRun, {"UPDATE TYPE complete", "AddPreCompleteActions: unknown token: frob"}},
        {"precomplete paths are checked too", {"precomplete=remove \"../x\"\n"}, "type \"complete\"", 8, kNotRun,
         {"UPDATE TYPE complete", "get_valid_path: paths must not contain '..': ../x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tree is rebuilt for each case, so a precomplete file planted by one case cannot add
        // actions to the next.
        fs::remove_all(Tree());
        PlantTree(Tree(), c.tree);
        UpdateWorkspace workspace(Tree(), Tree().parent_path() / "patchdata", *MarReader::GetInstance());
        ActionQueue queue;
        // Records from before parsing until after Prepare, so one expected list covers both steps
        // in order.
        KestTest::LogRecorder log;

        EXPECT_EQ(ParseManifest(c.manifest, workspace, queue), c.parsed);
        // Depends on the expected code, so a parse that fails unexpectedly still goes on to
        // Prepare and may report a second failure. For the manifest of comments, parsing gives 0
        // and Prepare then gives 7, because the queue is empty.
        if (c.parsed == 0) {
            EXPECT_EQ(queue.Prepare(), c.prepared);
        }
        EXPECT_EQ(Recorded(log), c.log);
    }
}

TEST_F(ManifestParserTest, NextTokenKeepsTheRest)
{
    // Leading delimiters are skipped, a token runs to the next delimiter, and exactly one
    // delimiter is taken with it. The first call thus skips "\r\n\n", returns the add line with
    // its blanks intact and consumes the '\r', leaving "\nremove" as the rest.
    std::string_view position = "\r\n\nadd  \"a b\"\r\nremove";
    EXPECT_EQ(NextToken("\r\n", position), std::string_view("add  \"a b\""));
    EXPECT_EQ(position, "\nremove");
    EXPECT_EQ(NextToken("\r\n", position), std::string_view("remove"));
    EXPECT_TRUE(position.empty());
    // With nothing left the result is nullopt, which lets a caller tell the end of the text from a
    // token.
    EXPECT_EQ(NextToken("\r\n", position), std::nullopt);
}

// Manifests are read whole as UTF-8 from regular files only.
TEST_F(ManifestParserTest, ManifestContents)
{
    const fs::path dir = Tree();
    fs::create_directories(dir);
    // Returns the path it wrote, so a table entry can create its file and name it in one
    // expression. The files are therefore all on disk before the first case runs.
    auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return dir / name;
    };
    struct Case
    {
        const char* name;
        fs::path file;
        std::optional<std::string> text;
        Lines log;
    };
    // The expected text is this same string, so the three bytes of the byte order mark and the
    // "\r\n" must come back unchanged.
    const std::string valid = "\xEF\xBB\xBF# 更新\r\nadd \"a\"\n";
    // The target is a readable, valid manifest, so the refusal can only come from the path being a
    // link.
    fs::create_symlink(write("target", "add \"a\"\n"), dir / "link");
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here. A reader that waited would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    const fs::path large = write("large", "");
    // 16u << 20 is 16777216, so the file is one byte over 16 MiB. resize_file extends it without
    // the test having to build that much text.
    fs::resize_file(large, (16u << 20) + 1);
    // Three kinds of broken UTF-8 are covered: C0 AF is '/' written in two bytes instead of one,
    // ED A0 80 encodes the surrogate U+D800, and E4 B8 stops after two bytes of a three-byte
    // character.
    const Case cases[] = {
        {"UTF-8 with a byte order mark", write("valid", valid), valid, {}},
        {"empty", write("empty", ""), std::string(), {}},
        {"missing", dir / "missing", std::nullopt, {"GetManifestContents: error opening manifest file: {tree}/missing"}},
        {"link", dir / "link", std::nullopt, {"GetManifestContents: error opening manifest file: {tree}/link"}},
        {"pipe", dir / "fifo", std::nullopt, {"GetManifestContents: error opening manifest file: {tree}/fifo"}},
        {"folder", dir, std::nullopt, {"GetManifestContents: error opening manifest file: {tree}"}},
        {"too large", large, std::nullopt, {"GetManifestContents: manifest file too large: {tree}/large"}},
        {"overlong", write("overlong", "add \"\xC0\xAF\""), std::nullopt,
         {"GetManifestContents: manifest file is not UTF-8: {tree}/overlong"}},
        {"surrogate", write("surrogate", "add \"\xED\xA0\x80\""), std::nullopt,
         {"GetManifestContents: manifest file is not UTF-8: {tree}/surrogate"}},
        {"cut inside a character", write("cut", "add \"\xE4\xB8"), std::nullopt,
         {"GetManifestContents: manifest file is not UTF-8: {tree}/cut"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KestTest::LogRecorder log;
        // Compares optionals, so an empty file, which gives an empty string, is kept apart from a
        // refused one, which gives nullopt.
        EXPECT_EQ(GetManifestContents(c.file), c.text);
        EXPECT_EQ(Recorded(log), c.log);
    }
}

} // namespace
