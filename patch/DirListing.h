#pragma once

#include "kestpatch_export.h"

#include <dirent.h>

#include <filesystem>
#include <memory>
#include <string>

// Enumerates one folder, every entry in the order the system gives them, "." and ".."
// included (callers skip them). Nothing is opened until the first entry is asked for.
// Each listing keeps its current entry in its own buffer, so listings on different
// threads, or nested ones, never overwrite each other's names.
class KESTPATCH_EXPORT DirListing
{
public:
    // Error numbers after the first `next`.
    enum Error
    {
        NoError = 0,
        NotFound = 2,     // the folder does not exist
        NotListable = 9,  // any other reason, including a failure during the listing
    };

    // Only stores the folder; never fails.
    static std::unique_ptr<DirListing> open(std::filesystem::path folder);
    ~DirListing();

    DirListing(const DirListing&) = delete;
    DirListing& operator=(const DirListing&) = delete;

    // The next entry's name, valid until the next call on this listing; null at the end
    // or when the folder cannot be listed (see error()).
    const char* next();
    // Ends a started listing; `next` then gives nothing more.
    void close();

    int error() const { return m_error; }

private:
    explicit DirListing(std::filesystem::path folder);

    std::filesystem::path m_folder;
    DIR* m_dir = nullptr;
    bool m_started = false;
    bool m_closed = false;
    int m_error = NoError;
    std::string m_entry;
};
