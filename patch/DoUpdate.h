#pragma once

#include "kestpatch_export.h"

#include <filesystem>

// Builds the updated installation in `working` from the archive, leaving `installation`
// as it is: copies the installation into the working folder (which is created when
// missing; a leftover from an earlier run must be removed first), then applies the
// archive's manifest ("updatev3.manifest", else "updatev2.manifest") to that copy. Every
// manifest path, the "precomplete" list and its clean-up count from the working folder;
// the extracted manifest ("test.manifest") and the patch data stay in the per-user update
// folder. When the actions fail (or are cancelled) the working copy is brought back to its
// state before them.
//
// 0 on success, else a code of UpdateCode: -1 cancelled by the stop flag, the copy's code
// when the installation cannot be copied, and so on. Progress goes to
// CUpdateManager::SigUpdateProgress. The archive stays open afterwards.
KESTPATCH_EXPORT int DoUpdate(const std::filesystem::path& archive, const std::filesystem::path& installation,
                              const std::filesystem::path& working);
