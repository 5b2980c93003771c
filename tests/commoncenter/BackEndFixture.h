#pragma once

#include "HttpTestServer.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Points the user and watch-list back ends at a loopback server (or at the given
// addresses) through a private configuration directory, and gives the deployment a
// password prefix and one special account.
class BackEndFixture : public ::testing::Test
{
protected:
    // Made-up deployment values; real deployments bring their own.
    static constexpr const char* kPrefix = "Kx7-test_pfx.15";
    static constexpr const char* kSpecialMobile = "13800000000";

    void SetUp() override;
    void TearDown() override;

    // A fresh server, with both back ends' URLs pointing at it.
    KestTest::HttpTestServer& StartServer();
    // Writes apiurlcfg.json with these domains ("" leaves the section out) and has
    // every singleton read it again.
    void UseBackEnds(const QString& userDomain, const QString& optionalDomain);
    void SetDeployCfg(const QByteArray& json);

    std::unique_ptr<KestTest::HttpTestServer> m_server;

private:
    QTemporaryDir m_dir;
};
