#pragma once
// Rebuilding a database from whatever a damaged file still yields.

#include <chrono>
#include <cstddef>
#include <string>

#include "services/Status.h"

namespace services {

struct RecoveryReport {
    std::size_t rowsRecovered = 0;  // rows copied into the fresh file
    std::size_t rowsRefused = 0;    // rows that read back broken (a missing or duplicate value) and were left out
    std::size_t tablesDamaged = 0;  // tables that could not be read, or not to their end
    bool Complete() const { return rowsRefused == 0 && tablesDamaged == 0; }
};

// Creates `target` afresh at the current schema and copies into it, row by
// row, what each table of the damaged file (opened read-only) still yields:
// a table is read from both ends, so one bad page loses only the rows on it.
// The ordered indexes are left to be rebuilt when the file is opened, and the
// seed is marked as not loaded when the file lacks what the seed brings, so
// opening it loads the seed as into a new file.
Result<RecoveryReport> RecoverDatabase(const std::string& damaged, const std::string& target);

struct RecoveredFile {
    bool recovered = false;  // false: the file was sound, new, newer or unreadable, and left alone
    std::string keptFile;    // where the damaged file now is
    RecoveryReport report;
    bool failed = false;  // the damaged file is kept but nothing could be copied (see the log)
};

// Checks `file`; when it is damaged, sets it aside and puts a recovered file
// in its place (when even that fails, the place is left empty and a new file
// starts there). An error only when the damaged file could not be moved.
Result<RecoveredFile> RecoverIfDamaged(const std::string& file, std::chrono::system_clock::time_point now);

}  // namespace services
