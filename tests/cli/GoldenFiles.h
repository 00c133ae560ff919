#pragma once
// Expected output kept as files under tests/cli/expected/. A test compares what it got with the
// file; with TABRELO_UPDATE_GOLDEN=1 in the environment it writes what it got into the file instead
// (scripts/update-golden does that after a deliberate change of output).
#include <gtest/gtest.h>

#include <string>

namespace tabrelo {

// The folder of the expected files, with a trailing separator.
std::string GoldenFolder();

bool UpdatingGoldenFiles();

// Compares `actual` with the expected file `name` (relative to GoldenFolder()), or writes it there
// when updating.
::testing::AssertionResult MatchesGoldenFile(const std::string& name, const std::string& actual);

// `text` with the folder `root` shown as "<ROOT>". Where the system separates names with a backslash, the
// separators of the paths below <ROOT> are shown as "/", so that one expected file serves every
// system; elsewhere only the folder is replaced.
std::string WithRoot(const std::string& text, const std::string& root);

// Every occurrence of `from` in `text` replaced by `to`.
std::string ReplacedAll(std::string text, const std::string& from, const std::string& to);

}  // namespace tabrelo
