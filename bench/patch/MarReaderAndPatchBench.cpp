// The update's two heavy steps against Debian's own programs on the same inputs, in one run:
// - extracting a ~50 MB archive item against `bzip2 -d` of the same stored stream;
// - patching a 50 MB file with scattered changes (extract the patch item from its archive,
//   check size and CRC of the installed file, apply) against `bspatch` with bsdiff's
//   equivalent BSDIFF40 patch on the same old file.
// Each prints our time over the reference's at the end.
#include "BinaryPatch.h"
#include "MarReader.h"
#include "PatchInputTools.h"
#include "RatioReporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <streambuf>

namespace {

// 50 << 20 is 52,428,800 bytes, which fits in an int, so the int casts on offsets and lengths
// below lose nothing.
constexpr qint64 kFileSize = 50LL << 20;
const char* const kExtractItem = "lib/libQt5WebEngineCore.so";
const char* const kPatchItem = "KestClient.patch";

struct FileCloser
{
    // unique_ptr calls this only for a non-null pointer, so fclose never gets the null of a failed
    // fopen.
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Gives an empty File when fopen fails, so callers test the result before they use get().
File Open(const QString& path, const char* mode)
{
    return File(std::fopen(QFile::encodeName(path).constData(), mode));
}

QString Data(const QString& name)
{
    return QStringLiteral(KEST_BENCH_DATA_DIR "/") + name;
}

// 50 MB of a real library: the largest one the client ships with.
QByteArray OldFile()
{
    QFile library(QLibraryInfo::location(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt5WebEngineCore.so.5"));
    if (!library.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = library.read(kFileSize);
    // A library shorter than 50 MB is repeated: each pass appends at most the current length, so
    // 20 MB grows to 40 and then to exactly 50. An empty read skips the loop, since it could never
    // grow.
    while (!bytes.isEmpty() && bytes.size() < kFileSize)
        bytes += bytes.left(int(kFileSize - bytes.size()));
    return bytes;
}

// A new version: bytes changed every megabyte or so, a few insertions and deletions.
QByteArray NewFile(QByteArray bytes)
{
    // The fixed seed repeats the same changes, so a set rebuilt from the same library matches the
    // earlier one.
    QRandomGenerator generator(50);
    // Steps are 900,000 to 1,099,999 bytes, as bounded() excludes its limit. The at + 16 test
    // keeps the 16-byte overwrite inside the array.
    for (qint64 at = 4096; at + 16 < bytes.size(); at += 900000 + generator.bounded(200000)) {
        for (int i = 0; i < 16; ++i)
            bytes[int(at + i)] = char(generator.bounded(256));
    }
    for (int i = 1; i <= 4; ++i) {
        // Each round adds 64 bytes and removes 32 a little further on, so all that follows shifts
        // by 32. Four rounds make the new file 128 bytes longer: 52,428,928.
        bytes.insert(int(bytes.size() / 5 * i), QByteArray(64, char(i)));
        bytes.remove(int(bytes.size() / 5 * i + 4096), 32);
    }
    return bytes;
}

// Makes the inputs once; a stamp written last marks a complete set.
bool PrepareInputs(QString* error)
{
    // While the stamp exists nothing is rebuilt, so a change to OldFile, NewFile or the packing
    // steps shows only after the stamp is deleted.
    const QString stamp = Data(QStringLiteral("ready"));
    if (QFile::exists(stamp))
        return true;
    QDir().mkpath(QStringLiteral(KEST_BENCH_DATA_DIR));
    const QByteArray oldBytes = OldFile();
    // Covers both a library that did not open and one that read as empty.
    if (oldBytes.size() != kFileSize) {
        *error = QStringLiteral("no 50 MB library to start from");
        return false;
    }
    if (!KestTest::WriteBytes(Data(QStringLiteral("old.bin")), oldBytes)
        || !KestTest::WriteBytes(Data(QStringLiteral("new.bin")), NewFile(oldBytes))) {
        *error = QStringLiteral("cannot write the inputs");
        return false;
    }
    KestTest::PatchInputTools tools;
    // Later steps read what earlier ones wrote: ToMbdiff needs the bsdiff patch, and each Pack its
    // item. The chain stops at the first failure, so no step runs on a file that was not made.
    const bool made =
        tools.Bzip2(Data(QStringLiteral("new.bin")), Data(QStringLiteral("item.bz2")))
        && tools.Pack(Data(QStringLiteral("item.mar")), {{kExtractItem, Data(QStringLiteral("item.bz2")), 0755, true}})
        && tools.Bsdiff(Data(QStringLiteral("old.bin")), Data(QStringLiteral("new.bin")), Data(QStringLiteral("patch.bsdiff40")))
        && tools.ToMbdiff(Data(QStringLiteral("patch.bsdiff40")), Data(QStringLiteral("old.bin")),
                          Data(QStringLiteral("patch.mbdiff10")))
        && tools.Pack(Data(QStringLiteral("patch.mar")), {{kPatchItem, Data(QStringLiteral("patch.mbdiff10")), 0755, false}});
    if (!made) {
        *error = tools.lastError();
        return false;
    }
    return KestTest::WriteBytes(stamp, "ready\n");
}

// On false the run is already marked as skipped and the benchmark must return. Building the inputs
// happens before the timing loop and is not measured.
bool Prepared(benchmark::State& state)
{
    QString error;
    if (PrepareInputs(&error))
        return true;
    state.SkipWithError(error.toStdString().c_str());
    return false;
}

// Waits without a time limit and succeeds only on a normal exit with code 0. Starting the process
// is part of the measured time. With stdoutFile set, the output goes straight to that file instead
// of through a pipe to us.
bool RunProgram(const QString& program, const QStringList& args, const QString& stdoutFile = {})
{
    QProcess process;
    if (!stdoutFile.isEmpty())
        process.setStandardOutputFile(stdoutFile);
    process.start(program, args);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void BM_ExtractItem(benchmark::State& state)
{
    if (!Prepared(state))
        return;
    // The archive is opened once, outside the loop, so an iteration times only the extraction. The
    // reader is one shared instance, which PatchFromArchive later opens on another archive.
    MarReader* reader = MarReader::GetInstance();
    if (reader->Open(KestTest::FsPath(Data(QStringLiteral("item.mar")))) != 0) {
        state.SkipWithError("archive does not open");
        return;
    }
    const auto output = KestTest::FsPath(Data(QStringLiteral("extracted.bin")));
    for (auto _ : state) {
        if (reader->ExtractToFile(kExtractItem, output) != 0) {
            state.SkipWithError("extraction failed");
            break;
        }
    }
    // Also reached after a failed extraction, so the shared reader is not left on this archive.
    reader->Close();
    state.SetItemsProcessed(state.iterations());
}

void BM_Bzip2Decompress(benchmark::State& state)
{
    if (!Prepared(state))
        return;
    for (auto _ : state) {
        // -c writes to standard output and keeps item.bz2, which the next repetition reads again.
        if (!RunProgram(QStringLiteral(KEST_BZIP2_EXECUTABLE), {QStringLiteral("-dc"), Data(QStringLiteral("item.bz2"))},
                        Data(QStringLiteral("decompressed.bin")))) {
            state.SkipWithError("bzip2 failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// What a patch action does with an archive's patch item and the installed file.
int PatchFromArchive()
{
    // Returns 0 or the code of the first step that fails. The archive stays open on return;
    // BM_PatchFromArchive closes it after its loop.
    MarReader* reader = MarReader::GetInstance();
    if (const int result = reader->Open(KestTest::FsPath(Data(QStringLiteral("patch.mar")))))
        return result;
    // w+b empties the file left by the last repetition and lets the same stream be read back after
    // the extraction.
    File patch = Open(Data(QStringLiteral("patch-data")), "w+b");
    if (!patch)
        return 3;
    if (const int result = reader->ExtractToStream(kPatchItem, patch.get()))
        return result;
    // C requires a reposition between writing and reading one stream, and the header is at the
    // start.
    std::rewind(patch.get());
    PatchHeader header;
    if (const int result = ReadPatchHeader(patch.get(), header))
        return result;
    // Declared outside the block because the loaded bytes are needed by the patching, while the
    // installed file is closed before the output is opened.
    std::unique_ptr<unsigned char[]> source;
    {
        File installed = Open(Data(QStringLiteral("old.bin")), "rb");
        if (!installed)
            return 2;
        if (const int result = LoadSourceFile(KestTest::FsPath(Data(QStringLiteral("old.bin"))), header, source,
                                              installed.get()))
            return result;
    }
    File output = Open(Data(QStringLiteral("patched.bin")), "wb");
    if (!output)
        return 22;
    // The result goes to its own file, so old.bin is the same input for each repetition. The
    // output is closed on return, still inside the timed iteration.
    return ApplyBinaryPatch(header, patch.get(), source.get(), output.get());
}

void BM_PatchFromArchive(benchmark::State& state)
{
    if (!Prepared(state))
        return;
    for (auto _ : state) {
        if (PatchFromArchive() != 0) {
            state.SkipWithError("patch failed");
            break;
        }
    }
    MarReader::GetInstance()->Close();
    state.SetItemsProcessed(state.iterations());
}

void BM_Bspatch(benchmark::State& state)
{
    if (!Prepared(state))
        return;
    for (auto _ : state) {
        if (!RunProgram(QStringLiteral(KEST_BSPATCH_EXECUTABLE),
                        {Data(QStringLiteral("old.bin")), Data(QStringLiteral("bspatched.bin")),
                         Data(QStringLiteral("patch.bsdiff40"))})) {
            state.SkipWithError("bspatch failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// Both pairs in one run: the second pair's reporter only collects, the first prints.
class NullBuffer : public std::streambuf
{
protected:
    // There is no buffer, so characters arrive here one by one. Returning c reports success; the
    // default returns end-of-file, which would put the stream into a failed state.
    int overflow(int c) override { return c; }
};

// The base class handles the first pair and passes runs and the final call on to the second
// reporter, which is only referenced and must outlive this one.
class TwoPairReporter : public KestBench::RatioReporter
{
public:
    TwoPairReporter(KestBench::RatioReporter first, KestBench::RatioReporter& second)
        : KestBench::RatioReporter(std::move(first)), m_second(second)
    {
        // Silences the second reporter's own table. Its ratio line still appears, because
        // TimeRatio writes with printf and not to these streams.
        m_second.SetOutputStream(&m_null);
        m_second.SetErrorStream(&m_null);
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        KestBench::RatioReporter::ReportRuns(runs);
        m_second.ReportRuns(runs);
    }

    void Finalize() override
    {
        KestBench::RatioReporter::Finalize();
        m_second.Finalize();
    }

private:
    KestBench::RatioReporter& m_second;
    NullBuffer m_buffer;
    std::ostream m_null{&m_buffer};
};

KestBench::RatioReporter::Printer TimeRatio(const char* what, double target)
{
    return [what, target](const std::string&, double subject, double reference) {
        // The rates are items per second with one item per iteration, so 1 / rate is seconds per
        // pass. Rates of 0.5 for ours and 0.625 for the reference print 2.00 s, 1.60 s and ratio
        // 1.25.
        std::printf("%s: ours %.2f s, reference %.2f s, time ratio %.2f (target <= %.1f)\n", what, 1 / subject,
                    1 / reference, reference / subject, target);
    };
}

} // namespace

// One iteration is a whole 50 MB pass, repeated three times. Real time is needed because the
// reference programs work in a child process, whose CPU time is not counted as ours.
BENCHMARK(BM_Bzip2Decompress)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtractItem)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bspatch)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatchFromArchive)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Declared before the reporter that keeps a reference to it, so it is destroyed after it.
    KestBench::RatioReporter patchPair("BM_PatchFromArchive", "BM_Bspatch",
                                       TimeRatio("patch 50 MB from an archive vs bspatch", 1.2));
    TwoPairReporter reporter(
        KestBench::RatioReporter("BM_ExtractItem", "BM_Bzip2Decompress",
                                 TimeRatio("extract a 50 MB item vs bzip2 -d", 1.3)),
        patchPair);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
