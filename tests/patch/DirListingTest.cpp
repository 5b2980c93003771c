/*
 * Checks what a directory listing yields and how it reports failure. Both tests plant small trees
 * in a temporary folder, open listings and drain them through All. Opening alone reports no error,
 * so the reason for an empty result is read only after the entries have been asked for. The second
 * test holds two listings open at once to show that one does not overwrite the other's current
 * name.
 */
#include "DirListing.h"
#include "FileOperationsFixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Drains the listing from its current position, copying each name before asking for the next, and
// sorts because directory order is not fixed.
std::vector<std::string> All(DirListing& listing)
{
    std::vector<std::string> names;
    while (const char* name = listing.next())
        names.emplace_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DirListingTest, ListsEveryEntryOrSaysWhyNot)
{
    QTemporaryDir dir;
    const fs::path root(dir.path().toStdString());
    KestTest::PlantTree(root / "d", {".hidden=1", "file=2", "sub/", "link->nowhere"});
    KestTest::PlantTree(root, {"plain=3"});

    struct Case
    {
        const char* name;
        fs::path folder;
        std::vector<std::string> entries;
        int error;
    };
    const Case cases[] = {
        {"a folder", root / "d", {".", "..", ".hidden", "file", "link", "sub"}, DirListing::NoError},
        {"a missing folder", root / "missing", {}, DirListing::NotFound},
        {"a file", root / "plain", {}, DirListing::NotListable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto listing = DirListing::open(c.folder);
        EXPECT_EQ(listing->error(), DirListing::NoError);  // nothing is opened yet
        EXPECT_EQ(All(*listing), c.entries);
        EXPECT_EQ(listing->error(), c.error);
        // The end is lasting: a further call still returns null, after a full walk and after a
        // failure alike.
        EXPECT_EQ(listing->next(), nullptr);
    }
}

TEST(DirListingTest, EachListingKeepsItsOwnEntry)
{
    QTemporaryDir dir;
    const fs::path root(dir.path().toStdString());
    KestTest::PlantTree(root / "a", {"only-in-a=1"});
    KestTest::PlantTree(root / "b", {"only-in-b=1"});

    const auto a = DirListing::open(root / "a");
    const auto b = DirListing::open(root / "b");
    const char* fromA = nullptr;
    while ((fromA = a->next()) && std::string(fromA) != "only-in-a") {
    }
    // Stops the test before a std::string is built from a null pointer below.
    ASSERT_NE(fromA, nullptr);
    // Walking the other listing to its end leaves this one's name alone.
    const std::vector<std::string> fromB = All(*b);
    EXPECT_EQ(std::string(fromA), "only-in-a");
    EXPECT_EQ(fromB, (std::vector<std::string>{".", "..", "only-in-b"}));

    a->close();
    EXPECT_EQ(a->next(), nullptr);
}

} // namespace
