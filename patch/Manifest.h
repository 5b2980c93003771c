#pragma once

#include "kestpatch_export.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class ActionQueue;
class UpdateWorkspace;

// The manifest of an update archive: UTF-8 text, one action per line. Lines end at any
// run of CR and LF; a line starting with "#" is a comment. A line is a keyword, one blank
// or tab, and its arguments, each in double quotes, separated by a blank:
//
//   type "complete"            only as the first line that is not a comment; "complete"
//                              first removes what the tree's "precomplete" lists
//   add "path"                 add-if "test" "path"        add-if-not "test" "path"
//   patch "item" "path"        patch-if "test" "item" "path"
//   remove "path"              rmdir "folder/"             rmrfdir "folder/"
//
// Paths are relative to the tree, use "/" and never hold "..", a NUL or a backslash;
// folder paths end with "/". Codes are those of UpdateCode.

// The next token of `position` ending at any of `delimiters` (leading delimiters are
// skipped), or none at the end of the text. `position` moves past the token's delimiter;
// it is empty once a token reached the end of the text.
KESTPATCH_EXPORT std::optional<std::string_view> NextToken(std::string_view delimiters, std::string_view& position);

// The next double-quoted path of `position`, checked; for a folder without its trailing
// "/". None, after a log line, when it is missing or not a valid path.
KESTPATCH_EXPORT std::optional<std::string> get_valid_path(std::string_view& position, bool isFolder);

// The whole text of a manifest file (a regular file, not reached through a link), or
// none, after a log line, when it cannot be read, is too large or is not UTF-8.
KESTPATCH_EXPORT std::optional<std::string> GetManifestContents(const std::filesystem::path& file);

// Appends one action per line of `text` to the queue: 0, or the first line's error.
KESTPATCH_EXPORT int ParseManifest(std::string_view text, UpdateWorkspace& workspace, ActionQueue& queue);

// Appends the removals that the tree's "precomplete" lists; a missing list is no error.
KESTPATCH_EXPORT int AddPreCompleteActions(UpdateWorkspace& workspace, ActionQueue& queue);

// Appends removals of a whole folder tree (`folder` ends with "/"): every file or link,
// then every folder after its content. Links are removed as links, never followed; a
// folder that is not there (or is a link) adds nothing.
KESTPATCH_EXPORT int add_dir_entries(const std::string& folder, UpdateWorkspace& workspace, ActionQueue& queue);
