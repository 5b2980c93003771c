#pragma once

#include "kestpatch_export.h"

#include <QString>

#include <filesystem>

// The installation and its working folder "<installation>.temp.work" beside it. The new
// tree is built in the working folder and then swapped with the installation in one
// renameat2(RENAME_EXCHANGE), so at every moment the installation is either the whole
// old tree or the whole new one; after the swap the working folder holds the old tree.
class KESTPATCH_EXPORT InstallationSwitch
{
public:
    // `installation`: absolute, without a trailing "/".
    explicit InstallationSwitch(const std::filesystem::path& installation);

    const std::filesystem::path& Installation() const { return m_installation; }
    const std::filesystem::path& Working() const { return m_working; }

    // Whether the working folder can be made and swapped here: the installation is a
    // folder on its parent's file system, and the parent takes new folders and can swap
    // two of them. Tried with two probe folders named after the working folder
    // ("<working>.probe-a", "-b"), which are removed again. Otherwise false and `why`
    // says what is missing.
    bool CanSwitch(QString* why) const;

    // Removes the working folder, links as links; true when nothing is left of it.
    bool RemoveWorking() const;
    // Removes whatever a run killed at any moment can have left beside the installation:
    // the working folder and the probe folders.
    bool RemoveLeftovers() const;

    // Flushes the new tree to disk and swaps it with the installation.
    bool Switch(QString* why) const;

private:
    bool Remove(const std::filesystem::path& path) const;

    std::filesystem::path m_installation;
    std::filesystem::path m_parent;
    std::filesystem::path m_working;
    std::filesystem::path m_probes[2];
};
