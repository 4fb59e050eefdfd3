#pragma once

#include <string>

#include "services/server/ServerOptions.h"

namespace services::server {

struct CommandLineOutcome {
    bool run = false;  // false: exit with `exitCode` (help printed, or an error)
    int exitCode = 0;
};

// Reads starsquad-server's options from the command line and, with
// --config FILE, from a file of `name = value` lines with the same names
// (the command line wins).
CommandLineOutcome ParseServerCommandLine(int argc, char** argv, ServerOptions& options);

}  // namespace services::server
