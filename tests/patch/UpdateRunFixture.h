#pragma once

#include "DoUpdateFixture.h"
#include "HttpTestServer.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace KestTest {

// One archive as update.json offers it; a null field is left out of the entry.
struct Offer
{
    QByteArray type;
    QString url;
    QByteArray hashfunc;
    QByteArray hashvalue;
    QByteArray size;
};

// A fixture installation and an update server on loopback. The installation holds a
// stand-in client ("KestClient", a small program that waits until it is ended) and a few
// files; the complete and the partial archive (five actions each) both turn it into the
// same new tree. Trees are compared by content digest, mode and link target.
class UpdateRunTest : public DoUpdateTest
{
public:
    void SetUp() override;
    void TearDown() override;

    using DoUpdateTest::Dir;
    using DoUpdateTest::Install;
    using DoUpdateTest::UpdateFolder;
    using DoUpdateTest::Working;

    // The three archives, packed on first use.
    const QByteArray& Complete();
    const QByteArray& Partial();
    // A partial archive whose patch was made for another file: it fails while applied.
    const QByteArray& BrokenPartial();

    // Serves `reply` as "/a/<name>" and returns its address.
    QString Serve(const QByteArray& name, const HttpReply& reply);
    // An address on loopback where nothing listens, ending in `path`.
    static QString RefusedUrl(const QString& path);
    // An offer of these bytes: their SHA-256 and length.
    static Offer OfferOf(const QByteArray& type, const QString& url, const QByteArray& bytes);
    // Writes update.json (version 6.1.0.001, forced) with these offers into the update folder.
    void WriteUpdateJson(const std::vector<Offer>& offers);
    void SetSettings(int killTimeoutMs, int downloadStallMs);

    // Starts the stand-in client from the installation and returns once it runs.
    pid_t StartClient(bool ignoreTerm = false);
    // The signal that ended a started client, 0 when it is still running or exited.
    int ClientEndSignal(pid_t pid);

    // Runs the update in this process and returns its reports, once one of 100 or -1
    // arrived. `install` defaults to the fixture installation.
    Reports RunUpdate(pid_t client, const QString& install = QString());
    // Called with every report, on the run's thread, before it is kept.
    std::function<void(const QString& text, int percent)> onReport;

    Lines InstallTree() const;
    const Lines& OldTree() const { return m_oldTree; }
    const Lines& NewTree() const { return m_newTree; }
    std::filesystem::path StateFile() const;
    QString ToQString(const std::filesystem::path& path) const;
    // What lies beside the installation under a name of the update's ("install.*", and
    // ".kest-*" of earlier probes). Nothing, once a run is over.
    Lines Beside() const;

    // Adds `count` files of `size` bytes in "bulk/" to the old and the new tree; no
    // archive touches them.
    void AddBulk(int count, int size);
    // Plants the old tree again in place of whatever the installation holds.
    void ResetInstall();

    HttpTestServer server;

private:
    void PlantTrees();
    void PlantOld(const std::filesystem::path& root);
    void PlantNew(const std::filesystem::path& root);
    void PlantRelease(const std::filesystem::path& root, const Lines& own, const QByteArray& lib);
    void PlantBulk(const std::filesystem::path& root);

    QByteArray m_complete;
    QByteArray m_partial;
    QByteArray m_brokenPartial;
    QByteArray m_libOld;
    QByteArray m_libNew;
    Lines m_oldTree;
    Lines m_newTree;
    int m_bulkCount = 0;
    int m_bulkSize = 0;
    std::vector<pid_t> m_clients;
};

// A tree in lines, sorted: "./@0755" for the root, "dir/@0755", "file=<sha-256>@0644",
// "link->target".
Lines TreeDigest(const std::filesystem::path& root);

// Reports that are not plain progress: results, fall-backs and failures.
Reports KeyReports(const Reports& reports);

// The bar never falls: within each attempt (a fall-back starts the next) the progress
// values rise, downloads report 0 to 29 and the actions 30 to 99.
void ExpectBarRises(const Reports& reports);

// Whether `report` ("<percent> <text>") is what `expected` asks for; an expectation
// ending in "*" matches by prefix.
bool ReportMatches(const std::string& report, const std::string& expected);

} // namespace KestTest
