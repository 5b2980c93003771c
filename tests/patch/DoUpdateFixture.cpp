/*
 * Builds the inputs for update tests and runs DoUpdate on them in a temporary folder. A test
 * plants an installation, packs items into an archive, with patches made from old and new bytes,
 * and passes the archive to Run. Run keeps the return code, the progress reports and a log whose
 * paths are replaced by placeholders, so that tests can compare whole lines. The update manager
 * and archive reader are shared instances, so they are put back between tests.
 */
#include "DoUpdateFixture.h"

#include "CUpdateManager.h"
#include "DoUpdate.h"
#include "MarReader.h"
#include "PatchInputTools.h"

#include <QFile>
#include <QObject>

#include <fstream>
#include <random>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace KestTest {

namespace {

// Replaces every occurrence in place. The search resumes behind the inserted text, so a
// replacement that contains the searched text is not expanded again. The searched text must not be
// empty, or the loop would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

QString ToQString(const fs::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

} // namespace

ArchiveItem Manifest(const QByteArray& text)
{
    return {"updatev3.manifest", text, 0644};
}

void WriteFile(const fs::path& path, const QByteArray& content, mode_t mode)
{
    fs::create_directories(path.parent_path());
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(content.constData(), content.size());
        ASSERT_TRUE(out.good()) << path;
    }
    // Set explicitly because the umask limits the mode a new file gets; chmod is not subject to
    // it.
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

QByteArray SampleBytes(int size, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray bytes;
    bytes.reserve(size);
    // Runs of repeated words among noise, like the sections of a program file.
    while (bytes.size() < size) {
        if (random() % 3 == 0)
            bytes += QByteArray("section-") + QByteArray::number(int(random() % 50)) + ';';
        else
            bytes += char(random() % 256);
    }
    // The last word can overshoot: at 9 of 10 bytes, adding "section-7;" gives 19, which is cut
    // back to 10.
    bytes.resize(size);
    return bytes;
}

void DoUpdateTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    // Folders the update creates and the expected trees are compared mode for mode.
    m_umask = ::umask(022);
    m_cacheEnv.emplace("XDG_CACHE_HOME", QFile::encodeName(ToQString(Dir("cache"))));
    fs::create_directories(Install());
    fs::create_directories(Outside());
    CUpdateManager::GetInstance()->Reset();
}

void DoUpdateTest::TearDown()
{
    CUpdateManager::GetInstance()->Reset();
    MarReader::GetInstance()->Close();
    m_cacheEnv.reset();
    ::umask(m_umask);
}

fs::path DoUpdateTest::Dir(const std::string& name) const
{
    return fs::path(m_dir.path().toStdString()) / name;
}

fs::path DoUpdateTest::Archive(const std::vector<ArchiveItem>& items)
{
    // The counter gives each archive its own folder, so a test can pack several without
    // overwriting an earlier one.
    const fs::path folder = Dir("made/archive" + std::to_string(++m_archives));
    fs::create_directories(folder);
    QList<PatchInputTools::Item> packed;
    for (size_t i = 0; i < items.size(); ++i) {
        // Content files are named by index, so item names with slashes need no folders here; the
        // archive name and flags travel separately in the packed entry.
        const fs::path file = folder / ("item" + std::to_string(i));
        WriteFile(file, items[i].content, 0644);
        packed.append({QByteArray::fromStdString(items[i].name), ToQString(file), items[i].flags, items[i].stored});
    }
    const fs::path archive = folder / "update.mar";
    PatchInputTools tools;
    EXPECT_TRUE(tools.Pack(ToQString(archive), packed)) << tools.lastError().toStdString();
    return archive;
}

QByteArray DoUpdateTest::Patch(const QByteArray& from, const QByteArray& to)
{
    const fs::path folder = Dir("made/patch" + std::to_string(++m_patches));
    WriteFile(folder / "old", from, 0644);
    WriteFile(folder / "new", to, 0644);
    PatchInputTools tools;
    // Two steps: a plain bsdiff patch first, then its conversion, which also reads the old file.
    // If the first fails the second is skipped, so the error shown belongs to the step that
    // failed.
    const bool made = tools.Bsdiff(ToQString(folder / "old"), ToQString(folder / "new"), ToQString(folder / "bsdiff"))
                      && tools.ToMbdiff(ToQString(folder / "bsdiff"), ToQString(folder / "old"),
                                        ToQString(folder / "mbdiff"));
    EXPECT_TRUE(made) << tools.lastError().toStdString();
    return QByteArray::fromStdString(ReadText(folder / "mbdiff"));
}

int DoUpdateTest::Run(const fs::path& archive)
{
    CUpdateManager* manager = CUpdateManager::GetInstance();
    m_progress.clear();
    // The direct connection runs the lambda inside the emit, so a stop is requested before the
    // code that sent the report goes on. The report is stored first and therefore still appears in
    // Progress().
    const QMetaObject::Connection connection = QObject::connect(
        manager, &CUpdateManager::SigUpdateProgress, manager,
        [this, manager](const QString& text, int percent) {
            m_progress.push_back(std::to_string(percent) + " " + text.toStdString());
            if (m_stopAt && percent == *m_stopAt)
                manager->StopUpdateThread();
        },
        Qt::DirectConnection);

    int rv = 0;
    {
        LogRecorder log;
        rv = DoUpdate(archive, Install(), Working());
        m_log.clear();
        for (const QString& message : log.Messages()) {
            std::string line = message.toStdString();
            // The working and update folders lie inside the test's folder, so they must be
            // replaced first; otherwise "{work}/a.txt" would come out as
            // "{dir}/install.temp.work/a.txt".
            ReplaceAll(line, Working().string(), "{work}");
            ReplaceAll(line, UpdateFolder().string(), "{update}");
            ReplaceAll(line, Dir("").string(), "{dir}/");
            m_log.push_back(line);
        }
    }
    // The lambda captures this fixture, and the manager outlives it.
    QObject::disconnect(connection);
    return rv;
}

bool DoUpdateTest::Logged(const std::string& line) const
{
    // Matches a complete line, placeholders included, not a part of one.
    return std::find(m_log.begin(), m_log.end(), line) != m_log.end();
}

} // namespace KestTest
