// QtSingleApplication with real processes: the test program of this folder is started
// as the instance and as later starts.
#include "ProbeProcess.h"
#include "SingleAppFixture.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

#include <iterator>
#include <memory>
#include <vector>

namespace {

// The text sent wherever a test plays a real second start; the probe prints it back after "message
// ".
const QString kActivate = QStringLiteral("Active UpdateWindow");
// The updater's socket name; the digest is Python's hashlib.sha256(b"mirt_kest_updater").
const QString kUpdaterSocket = QStringLiteral("qtsingleapp-mirtke-43470406a8c0d6ed");

// Type and permission bits of the path itself, without following a symbolic link. A missing path
// gives 0, which passes a test for absent permission bits, so check S_ISSOCK first.
mode_t Mode(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode;
}

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class SingleAppTest : public SingleAppFixture
{
};

TEST_F(SingleAppTest, SecondStartHandsOverItsMessageAndTheFirstActivatesAsConfigured)
{
    struct Case
    {
        const char* name;
        QStringList instanceOptions;
        bool activates;
    };
    const Case cases[] = {
        {"window, activation on message", {QStringLiteral("--window")}, true},
        {"window, activation off", {QStringLiteral("--window"), QStringLiteral("--no-activate")}, false},
        {"no window", {}, false},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new id each round ("handover-0", "handover-1", ...) keeps a round from meeting the
        // socket or lock of the one before.
        const QString id = QStringLiteral("handover-%1").arg(round++);
        ProbeProcess first(Environment());
        first.Start(QStringList{QStringLiteral("--id"), id} + c.instanceOptions);
        // The second program may start only now: before "ready", the two would race for the role
        // of the instance.
        ASSERT_TRUE(first.WaitForLine(QStringLiteral("ready"))) << first.Lines().join('\n').toStdString();

        ProbeProcess second(Environment());
        second.Start({QStringLiteral("--id"), id, QStringLiteral("--send"), kActivate});
        EXPECT_EQ(second.WaitForExit(), 0);
        EXPECT_EQ(second.Lines(), QStringList{QStringLiteral("ack")});

        ASSERT_TRUE(first.WaitForLine(QStringLiteral("message ") + kActivate));
        if (c.activates) {
            // Minimised is cleared, maximised kept, and the window took the focus.
            ASSERT_TRUE(first.WaitForLine(QStringLiteral("state*")));
            // The order is part of the check. The probe prints "sigactivate" before "message", and
            // "state" last, because it puts off looking at the window until the event loop runs
            // again.
            EXPECT_EQ(first.Lines(),
                      (QStringList{QStringLiteral("ready"), QStringLiteral("sigactivate"),
                                   QStringLiteral("message ") + kActivate,
                                   QStringLiteral("state minimized=0 maximized=1 active=1")}));
        } else {
            // No extra wait is needed to show that nothing was activated: "sigactivate" would have
            // been printed before the message line already seen.
            EXPECT_EQ(first.Lines(), (QStringList{QStringLiteral("ready"), QStringLiteral("message ") + kActivate}));
        }
        EXPECT_TRUE(first.Running());
    }
}

TEST_F(SingleAppTest, LockAndOwnerOnlySocketLiveInThePrivateRuntimeFolderUnderTheirNames)
{
    const QString probeName = QFileInfo(ProbeProcess::Program()).fileName();
    // The expected name below contains letters of this file name, so a renamed program fails here
    // first, with a clear reason.
    ASSERT_EQ(probeName, QStringLiteral("KestSingleAppProbe"));
    const QByteArray probePath = ProbeProcess::Program().toLower().toUtf8();
    struct Case
    {
        QString id;
        QString socketName;
    };
    // The readable part is the first six letters in lower case: "mirt_kest_updater" gives
    // "mirtke", with the underscore left out, and "KestSingleAppProbe" gives "kestsi".
    const Case cases[] = {
        {QStringLiteral("mirt_kest_updater"), kUpdaterSocket},
        // No id: the lower-cased program path, and letters of the program's file name.
        {QString(), QStringLiteral("qtsingleapp-kestsi-") + IdDigest(probePath)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.socketName.toStdString());
        ProbeProcess instance(Environment());
        instance.Start({QStringLiteral("--id"), c.id});
        ASSERT_TRUE(instance.WaitForLine(QStringLiteral("ready")));

        const QString socket = SocketPath(c.socketName);
        EXPECT_TRUE(S_ISSOCK(Mode(socket)));
        // No bit for the group or for others may be set.
        EXPECT_EQ(Mode(socket) & 077, 0u);
        // The wider mask takes in the set-id and sticky bits too, so the folder's mode has to be
        // exactly 0700.
        EXPECT_EQ(Mode(QFileInfo(socket).path()) & 07777, 0700u);
        EXPECT_TRUE(QFileInfo::exists(socket + QStringLiteral("-lockfile")));

        // A later start with the same id finds it there.
        ProbeProcess later(Environment());
        later.Start({QStringLiteral("--id"), c.id, QStringLiteral("--send"), QStringLiteral("hello")});
        EXPECT_EQ(later.WaitForExit(), 0);
        EXPECT_EQ(later.Lines(), QStringList{QStringLiteral("ack")});
        EXPECT_TRUE(instance.WaitForLine(QStringLiteral("message hello")));
    }
}

// Two configuration folders whose ids share a 16-bit checksum are two instances; each
// later start reaches its own.
TEST_F(SingleAppTest, IdsWithOneChecksumAreInstancesOfTheirOwn)
{
    const QString ids[] = {QStringLiteral("KestClient /tmp/kest-1778"), QStringLiteral("KestClient /tmp/kest-4002")};
    // Guards the premise: if the checksums differed, the test would pass without showing anything.
    ASSERT_EQ(Crc16Iso3309(ids[0].toUtf8()), Crc16Iso3309(ids[1].toUtf8()));
    std::vector<std::unique_ptr<ProbeProcess>> instances;
    for (const QString& id : ids) {
        SCOPED_TRACE(id.toStdString());
        instances.push_back(std::make_unique<ProbeProcess>(Environment()));
        // The message is there to expose a mix-up. If the second id were taken for the first, this
        // program would hand "hello" over, print "ack" and end, and "ready" would never come.
        instances.back()->Start({QStringLiteral("--id"), id, QStringLiteral("--send"), QStringLiteral("hello")});
        ASSERT_TRUE(instances.back()->WaitForLine(QStringLiteral("ready"))) << instances.back()->Lines().join('\n').toStdString();
    }
    for (size_t i = 0; i < std::size(ids); ++i) {
        SCOPED_TRACE(ids[i].toStdString());
        ProbeProcess later(Environment());
        later.Start({QStringLiteral("--id"), ids[i], QStringLiteral("--send"), QStringLiteral("to ") + ids[i]});
        EXPECT_EQ(later.WaitForExit(), 0);
        EXPECT_EQ(later.Lines(), QStringList{QStringLiteral("ack")});
        EXPECT_TRUE(instances[i]->WaitForLine(QStringLiteral("message to ") + ids[i]));
    }
    // Two lines each: "ready" and the one message meant for it. A message that reached the wrong
    // instance would make a third.
    for (const auto& instance : instances)
        EXPECT_EQ(instance->Lines().size(), 2) << instance->Lines().join('\n').toStdString();
}

TEST_F(SingleAppTest, ReleasedInstanceLetsTheNextStartBecomeTheInstance)
{
    const QString id = QStringLiteral("release");
    ProbeProcess first(Environment());
    first.Start({QStringLiteral("--id"), id, QStringLiteral("--release-on"), QStringLiteral("release")});
    ASSERT_TRUE(first.WaitForLine(QStringLiteral("ready")));

    ProbeProcess asker(Environment());
    asker.Start({QStringLiteral("--id"), id, QStringLiteral("--send"), QStringLiteral("release")});
    EXPECT_EQ(asker.WaitForExit(), 0);
    // "released" is printed after the claim was given up, so the third start can't run into the
    // old lock. Starting it right after the ack could be too early.
    ASSERT_TRUE(first.WaitForLine(QStringLiteral("released")));

    ProbeProcess third(Environment());
    third.Start({QStringLiteral("--id"), id});
    ASSERT_TRUE(third.WaitForLine(QStringLiteral("ready")));

    ProbeProcess sender(Environment());
    sender.Start({QStringLiteral("--id"), id, QStringLiteral("--send"), QStringLiteral("to the new one")});
    EXPECT_EQ(sender.WaitForExit(), 0);
    EXPECT_EQ(sender.Lines(), QStringList{QStringLiteral("ack")});
    EXPECT_TRUE(third.WaitForLine(QStringLiteral("message to the new one")));

    // The old process runs on, but hears nothing more.
    EXPECT_TRUE(first.Running());
    // Looked at only after the new instance printed the message, when its delivery is already
    // settled.
    EXPECT_FALSE(first.Lines().contains(QStringLiteral("message to the new one")));
}

TEST_F(SingleAppTest, KilledInstanceIsReplacedByTheNextStart)
{
    const QString id = QStringLiteral("mirt_kest_updater");
    const QString socket = SocketPath(kUpdaterSocket);
    ProbeProcess first(Environment());
    first.Start({QStringLiteral("--id"), id});
    ASSERT_TRUE(first.WaitForLine(QStringLiteral("ready")));
    // The program is killed outright, so it gets no chance to tidy up its files.
    first.Kill();
    // What the dead instance left behind: its lock file (the lock died with it) and its socket file.
    ASSERT_TRUE(QFileInfo::exists(socket + QStringLiteral("-lockfile")));
    ASSERT_TRUE(S_ISSOCK(Mode(socket)));

    // Has to become the instance although a socket file already stands at its path.
    ProbeProcess next(Environment());
    next.Start({QStringLiteral("--id"), id});
    ASSERT_TRUE(next.WaitForLine(QStringLiteral("ready"))) << next.Lines().join('\n').toStdString();

    ProbeProcess sender(Environment());
    sender.Start({QStringLiteral("--id"), id, QStringLiteral("--send"), kActivate});
    EXPECT_EQ(sender.WaitForExit(), 0);
    EXPECT_EQ(sender.Lines(), QStringList{QStringLiteral("ack")});
    EXPECT_TRUE(next.WaitForLine(QStringLiteral("message ") + kActivate));
}

// Each login session of the user has its own instance; within a session the later start
// hands over.
TEST_F(SingleAppTest, EachLoginSessionHasItsOwnInstance)
{
    const QString id = QStringLiteral("mirt_kest_updater");
    struct Case
    {
        QString session;
        QString socketSuffix;
    };
    // The suffix isn't always the session as written: letters are lowered, so "C9" becomes "c9",
    // and the decimal number 42 becomes 2a, since 2 * 16 + 10 = 42.
    const Case cases[] = {
        {Session, Session},
        {QStringLiteral("C9"), QStringLiteral("c9")},
        {QStringLiteral("42"), QStringLiteral("2a")},  // a number, in hexadecimal
    };
    // All three instances stay alive together. They share one id, so only the session can keep
    // them apart.
    std::vector<std::unique_ptr<ProbeProcess>> instances;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.session.toStdString());
        instances.push_back(std::make_unique<ProbeProcess>(Environment(c.session)));
        instances.back()->Start({QStringLiteral("--id"), id});
        ASSERT_TRUE(instances.back()->WaitForLine(QStringLiteral("ready"))) << instances.back()->Lines().join('\n').toStdString();
        EXPECT_TRUE(S_ISSOCK(Mode(SocketPath(kUpdaterSocket, c.socketSuffix))));
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.session.toStdString());
        ProbeProcess later(Environment(c.session));
        later.Start({QStringLiteral("--id"), id, QStringLiteral("--send"), QStringLiteral("from ") + c.session});
        EXPECT_EQ(later.WaitForExit(), 0);
        EXPECT_EQ(later.Lines(), QStringList{QStringLiteral("ack")});
        EXPECT_TRUE(instances[i]->WaitForLine(QStringLiteral("message from ") + c.session));
    }
    // "ready" and the message from its own session; anything more would have crossed over from
    // another session.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(instances[i]->Lines().size(), 2) << instances[i]->Lines().join('\n').toStdString();

    // Without XDG_SESSION_ID the kernel's audit session counts, where the process has one.
    QFile audit(QStringLiteral("/proc/self/sessionid"));
    ASSERT_TRUE(audit.open(QIODevice::ReadOnly));
    // A child process inherits the audit session, so the number read for this process holds for
    // the probe as well.
    const qulonglong auditId = audit.readAll().trimmed().toULongLong();
    const QString base = RuntimeBase() + QStringLiteral("/kest-instance/") + kUpdaterSocket;
    ProbeProcess unnamed(Environment(QString()));
    unnamed.Start({QStringLiteral("--id"), id});
    ASSERT_TRUE(unnamed.WaitForLine(QStringLiteral("ready")));
    // 4294967295 is 2^32 - 1, the kernel's value for "no audit session"; the name then ends
    // without a suffix. Any other number is added in hexadecimal.
    EXPECT_TRUE(S_ISSOCK(Mode(auditId == 4294967295u ? base : base + QLatin1Char('-') + QString::number(auditId, 16))));
}

// Read locks are shared across processes; a write lock waits until every reader let go.
TEST_F(SingleAppTest, TwoReadersHoldTheLockAtOnceAndAWriterWaitsForBoth)
{
    const QString file = m_dir.filePath(QStringLiteral("shared-lockfile"));
    ProbeProcess first(Environment());
    ProbeProcess second(Environment());
    ProbeProcess writer(Environment());
    first.Start({QStringLiteral("--lock"), QStringLiteral("read"), file});
    second.Start({QStringLiteral("--lock"), QStringLiteral("read"), file});
    // Both readers must hold the lock before the writer starts, or the writer might get in first.
    ASSERT_TRUE(first.WaitForLine(QStringLiteral("locked")));
    ASSERT_TRUE(second.WaitForLine(QStringLiteral("locked")));

    writer.Start({QStringLiteral("--lock"), QStringLiteral("write"), file});
    // Expected to run into its timeout, so it costs the full half second; a longer limit would
    // slow each run by as much.
    EXPECT_FALSE(writer.WaitForLine(QStringLiteral("locked"), 500));
    // The probe never unlocks by itself; the lock goes when the process ends. One reader is still
    // left after this, so the writer has to go on waiting.
    first.Kill();
    EXPECT_FALSE(writer.WaitForLine(QStringLiteral("locked"), 500));
    EXPECT_TRUE(second.Running());
    second.Kill();
    EXPECT_TRUE(writer.WaitForLine(QStringLiteral("locked")));
}

TEST_F(SingleAppTest, PlantedOrOpenFolderIsNotTrustedWithTheLock)
{
    // Another user could reach or replace a socket there; no start claims the instance.
    const QString folder = RuntimeBase() + QStringLiteral("/kest-instance");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Set by chmod because the umask would take bits away from a mode given at creation.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);

    ProbeProcess start(Environment());
    start.Start({QStringLiteral("--id"), QStringLiteral("mirt_kest_updater"), QStringLiteral("--send"), kActivate});
    // The probe ends with 0 whether or not its message was acknowledged, so the refusal shows only
    // in "no ack" and on stderr.
    EXPECT_EQ(start.WaitForExit(), 0);
    EXPECT_EQ(start.Lines(), QStringList{QStringLiteral("no ack")});
    const QByteArray errors = start.Errors();
    EXPECT_TRUE(errors.contains("private folder refused: " + QFile::encodeName(folder) + " is open to other users"))
        << errors.toStdString();
    EXPECT_TRUE(errors.contains("QtLockedFile::lock(): file is not opened")) << errors.toStdString();
    // QDir::System is needed for sockets to be listed; without it, one left in the folder would go
    // unnoticed.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList());
}

} // namespace
