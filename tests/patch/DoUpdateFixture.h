#pragma once

#include "FileOperationsFixture.h"
#include "LogRecorder.h"
#include "UpdateManagerFixture.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace KestTest {

struct ArchiveItem
{
    std::string name;
    QByteArray content;
    uint32_t flags = 0644;
    bool stored = false; // the content goes in as it is, not compressed
};

// An item "updatev3.manifest" holding the text.
ArchiveItem Manifest(const QByteArray& text);

// Progress reports as "<percent> <text>".
using Reports = std::vector<std::string>;

// A private world for applying archives: the installation "install", the working folder
// "install.temp.work" beside it, a folder "outside" that no update may touch, and the
// cache base whose "kest/" is the update folder. Archives are packed by the packer,
// patches made by Debian's bsdiff and the converter.
class DoUpdateTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path Dir(const std::string& name) const;
    std::filesystem::path Install() const { return Dir("install"); }
    std::filesystem::path Working() const { return Dir("install.temp.work"); }
    std::filesystem::path Outside() const { return Dir("outside"); }
    std::filesystem::path UpdateFolder() const { return Dir("cache/kest"); }

    // Packs the items, in order, into a new archive.
    std::filesystem::path Archive(const std::vector<ArchiveItem>& items);
    // An MBDIFF10 patch that turns `from` into `to`.
    QByteArray Patch(const QByteArray& from, const QByteArray& to);

    // DoUpdate of the archive over Install() into Working(); the log and the progress
    // reports are kept.
    int Run(const std::filesystem::path& archive);
    // DoUpdate's log, with the working folder written "{work}", the update folder
    // "{update}" and the test's folder "{dir}".
    Lines Log() const { return m_log; }
    bool Logged(const std::string& line) const;
    Reports Progress() const { return m_progress; }

    // Asks the run to stop when the report with this percent has been sent (none: never).
    void StopAt(std::optional<int> percent) { m_stopAt = percent; }

private:
    QTemporaryDir m_dir;
    std::optional<ScopedEnv> m_cacheEnv;
    mode_t m_umask = 0;
    int m_archives = 0;
    int m_patches = 0;
    std::optional<int> m_stopAt;
    Lines m_log;
    Reports m_progress;
};

void WriteFile(const std::filesystem::path& path, const QByteArray& content, mode_t mode);

// Some kilobytes of varied bytes, the same for the same seed.
QByteArray SampleBytes(int size, unsigned seed);

} // namespace KestTest
