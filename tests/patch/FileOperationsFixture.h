#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace KestTest {

using Lines = std::vector<std::string>;

// Builds a tree below `root` from lines, in order:
//   "a/b=text"       file with that content     "a/b=text@0444"   the same with its mode
//   "d/"             folder                     "d/@0555"          folder with its mode
//   "l->target"      symbolic link
// Modes are applied once everything exists, so read-only folders can be filled.
void PlantTree(const std::filesystem::path& root, const Lines& lines);

// The tree below `root` in the same notation, sorted, links never followed; modes are
// added to files and folders when asked. Names made by mkstemp ("mozAb12Cd") read "mozXXXXXX".
Lines TreeLines(const std::filesystem::path& root, bool withModes = false);

// Replaces the random part of mkstemp names with "XXXXXX".
std::string WithoutRandomNames(std::string text);

std::string ReadText(const std::filesystem::path& path);

} // namespace KestTest
