#pragma once
// The version of the content a battle is fought with: a hash of every file
// under the content root (paths and bytes, in path order). Two installs
// whose content differs in any byte have different versions, so a fight log
// is only replayed on the content it was fought on.

#include <filesystem>
#include <string>

// 16 hex digits; computed once per root and process, then remembered.
// An unreadable root gives "unreadable:<root>", which matches no other.
const std::string& ContentVersion(const std::filesystem::path& contentRoot);
