#pragma once
// Telling a damaged database file from one that only cannot be opened now,
// and moving a damaged one out of the way without losing it.

#include <chrono>
#include <string>

#include "services/Status.h"

namespace services {

enum class FileState {
    Sound,       // opens, passes the quick check and holds the tables its version promises (or is new)
    Damaged,     // not a database, fails the check, or misses tables: recovery can help
    Newer,       // written by a newer build: never touched
    Unreadable,  // cannot be read now (missing rights, locked, I/O): opening it will say why
};

struct FileCheck {
    FileState state = FileState::Sound;
    std::string detail;  // what is wrong, for the log
};

// Reads `file` without writing to it. A missing file is Sound (it will be created).
FileCheck CheckDatabaseFile(const std::string& file);

// Renames `file` with its -wal and -shm to `<file>.damaged-YYYYMMDD-HHMMSS`
// (local time of `now`; "-2", "-3", ... when that name is taken, so an
// earlier damaged file is never replaced) and leaves them readable by their
// owner only. Returns the new name of the main file.
Result<std::string> SetDamagedFileAside(const std::string& file, std::chrono::system_clock::time_point now);

}  // namespace services
