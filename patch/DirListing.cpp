/*
 * Walks one folder through opendir and readdir; the first next() does the opening, so a missing
 * folder shows up in error() and not in open().
 */
#include "DirListing.h"

#include <cerrno>

std::unique_ptr<DirListing> DirListing::open(std::filesystem::path folder)
{
    return std::unique_ptr<DirListing>(new DirListing(std::move(folder)));
}

DirListing::DirListing(std::filesystem::path folder)
    : m_folder(std::move(folder))
{
}

DirListing::~DirListing()
{
    close();
}

const char* DirListing::next()
{
    if (m_closed)
        return nullptr;
    if (!m_started) {
        m_started = true;
        m_dir = ::opendir(m_folder.c_str());
        if (!m_dir) {
            m_error = errno == ENOENT ? NotFound : NotListable;
            return nullptr;
        }
    }
    // A failed opendir is not tried again, as m_started is already set.
    if (!m_dir)
        return nullptr;
    // readdir leaves errno alone at the end of the folder, so an old value must be cleared first.
    errno = 0;
    const dirent* entry = ::readdir(m_dir);
    if (!entry) {
        // The end and a failure both return null; only a failure sets errno.
        if (errno != 0)
            m_error = NotListable;
        return nullptr;
    }
    m_entry = entry->d_name;
    return m_entry.c_str();
}

void DirListing::close()
{
    if (m_dir)
        ::closedir(m_dir);
    m_dir = nullptr;
    m_closed = true;
}
