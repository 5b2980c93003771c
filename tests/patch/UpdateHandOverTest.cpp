/*
 * Checks the command line that hands an update from the client to the updater. What Build puts
 * together must come back through Parse unchanged, and Parse must refuse arguments that do not
 * name a usable installation and process. The fixture plants one complete install folder, spoilt
 * variants of it and a link to it inside a temporary folder, and both tests take their paths from
 * there, so many results depend on what is really on disk.
 */
#include "FileOperationsFixture.h"
#include "UpdateHandOver.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class UpdateHandOverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Each spoilt folder departs from "install" in one respect: no-client lacks KestClient,
        // no-ini lacks KestappCon.ini, and client-folder has a directory where the client file
        // belongs. Breaking one thing at a time keeps it clear which check caused a refusal.
        KestTest::PlantTree(Root(), {"install/KestClient=client@0755", "install/KestappCon.ini=[version]",
                                     "no-client/KestappCon.ini=[version]", "no-ini/KestClient=client@0755",
                                     "client-folder/KestClient/", "client-folder/KestappCon.ini=[version]",
                                     "link->install"});
    }

    fs::path Root() const { return fs::path(QFile::encodeName(m_dir.path()).toStdString()); }
    QString Dir(const char* name) const { return m_dir.filePath(QLatin1String(name)); }

    QTemporaryDir m_dir;
};

TEST_F(UpdateHandOverTest, WhatTheClientBuildsTheUpdaterReadsBack)
{
    // The "kest" folder is never created, so Build has to manage without looking at it. The "/"
    // added to the folder must not show up twice in the program path.
    const UpdateHandOver::Command command = UpdateHandOver::Build(Dir("kest") + "/", Dir("install"), 4242);
    EXPECT_EQ(command.program, Dir("kest/KestUpdater"));
    EXPECT_EQ(command.arguments,
              (QStringList{"--install-dir", Dir("install"), "--client-pid", "4242"}));

    QString error;
    const auto target = UpdateHandOver::Parse(command.arguments, &error);
    ASSERT_TRUE(target) << error.toStdString();
    EXPECT_EQ(target->installDir, Dir("install"));
    EXPECT_EQ(target->clientPid, 4242);

    // Order is free; a link or a trailing "/" still names the same folder.
    const auto viaLink = UpdateHandOver::Parse({"--client-pid", "2", "--install-dir", Dir("link") + "/"});
    ASSERT_TRUE(viaLink);
    EXPECT_EQ(viaLink->installDir, Dir("install"));
    EXPECT_EQ(viaLink->clientPid, 2);
}

TEST_F(UpdateHandOverTest, RefusesBadArguments)
{
    const QString install = Dir("install");
    // The pid rows and the accepted pid 2 above set the lower limit at 2 and allow plain digits
    // only, so "+5" and "5 " fail although many number parsers take them. 4294967297 is 2^32 + 1,
    // which would turn into 1 if cut to 32 bits. "/tmp/.." resolves to the root, so comparing the
    // text with "/" is not enough.
    const struct
    {
        const char* name;
        QStringList arguments;
    } cases[] = {
        {"relative folder", {"--install-dir", "install", "--client-pid", "4242"}},
        {"missing folder", {"--install-dir", Dir("gone"), "--client-pid", "4242"}},
        {"root", {"--install-dir", "/", "--client-pid", "4242"}},
        {"root spelt otherwise", {"--install-dir", "/tmp/..", "--client-pid", "4242"}},
        {"empty folder", {"--install-dir", "", "--client-pid", "4242"}},
        {"without KestClient", {"--install-dir", Dir("no-client"), "--client-pid", "4242"}},
        {"without KestappCon.ini", {"--install-dir", Dir("no-ini"), "--client-pid", "4242"}},
        {"KestClient a folder", {"--install-dir", Dir("client-folder"), "--client-pid", "4242"}},
        {"a file for the folder", {"--install-dir", Dir("install/KestClient"), "--client-pid", "4242"}},
        {"pid 0", {"--install-dir", install, "--client-pid", "0"}},
        {"pid 1", {"--install-dir", install, "--client-pid", "1"}},
        {"pid text", {"--install-dir", install, "--client-pid", "client"}},
        {"pid negative", {"--install-dir", install, "--client-pid", "-5"}},
        {"pid with sign", {"--install-dir", install, "--client-pid", "+5"}},
        {"pid with blank", {"--install-dir", install, "--client-pid", "5 "}},
        {"pid too large", {"--install-dir", install, "--client-pid", "4294967297"}},
        {"pid empty", {"--install-dir", install, "--client-pid", ""}},
        {"no pid", {"--install-dir", install}},
        {"no folder", {"--client-pid", "4242"}},
        {"nothing", {}},
        {"value missing", {"--client-pid", "4242", "--install-dir"}},
        {"folder twice", {"--install-dir", install, "--install-dir", install, "--client-pid", "4242"}},
        {"unknown option", {"--install-dir", install, "--client-pid", "4242", "--verbose", "1"}},
        {"joined form", {"--install-dir=" + install, "--client-pid=4242"}},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(UpdateHandOver::Parse(c.arguments, &error)) << c.name;
        // A refusal must also explain itself, so an empty message fails the case.
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
}

} // namespace
