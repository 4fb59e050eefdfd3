/*
 * Builds the player's message from a recovery result, choosing between nothing saved, everything
 * found and partial loss, then adding where the damaged file is kept.
 */
#include "platform/online/RecoveryNotice.h"

namespace online {

namespace {

std::string Records(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " record" : " records");
}

}  // namespace

std::string RecoveryNotice(const services::RecoveredFile& recovered) {
    if (!recovered.recovered) {
        return "";
    }
    std::string text = "Your saved game data was damaged. ";
    // Tested before Complete, so a report with zero rows is never announced as a full recovery.
    // With one row and a complete report, the text says "(1 record)".
    if (recovered.failed || recovered.report.rowsRecovered == 0) {
        text += "None of it could be read, so the game starts afresh.";
    } else if (recovered.report.Complete()) {
        text += "The game recovered everything it could find (" + Records(recovered.report.rowsRecovered) + ").";
    } else {
        text += "The game recovered " + Records(recovered.report.rowsRecovered) +
                "; some parts could not be read and are lost.";
    }
    return text + " The damaged file is kept at " + recovered.keptFile;
}

}  // namespace online
