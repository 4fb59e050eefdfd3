// starsquad-admin: the operators' command, on the server's database.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include "services/Storage.h"
#include "services/admin/AdminCommands.h"
#include "services/server/Server.h"

namespace {

// Returns the whole input as text, without checking that it is JSON; SetBalance and SetNode do
// that.
std::string ReadAll(const std::string& file) {
    if (file == "-") {
        std::stringstream in;
        in << std::cin.rdbuf();
        return in.str();
    }
    // A file that cannot be opened yields empty text rather than an error here. Empty text is not
    // valid JSON, so the set commands then refuse it and write nothing.
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Declares the command line, parses it, checks and opens the storage, then hands over to one admin
// command. Returns 2 for a bad storage location or a missing database file, 1 if the core does not
// open, and otherwise the command's own status.
static int Run(int argc, char** argv) {
    using namespace services;
    CLI::App cli{"starsquad-admin: operators' commands on the starsquad-server database"};
    cli.require_subcommand(1);
    // The default path is relative, so it depends on the directory the command is started in.
    std::string database = "sqlite:starsquad-server.db";
    cli.add_option("--db", database, "The server's storage: sqlite:PATH or postgresql://...")->capture_default_str();

    // CLI11 keeps references to these variables and fills them during the parse, so they must
    // outlive it. Several subcommands share them, text being an account, an e-mail, an event name
    // or a leaderboard id; this works because one command runs per process. The initial values are
    // the defaults of options left out.
    std::string text;
    std::string file;
    std::int64_t offset = 0;
    std::int64_t limit = 50;
    int days = 7;
    std::size_t count = 10;

    auto* balance = cli.add_subcommand("balance", "Show or set the balance record (running games retune at once)");
    // The group needs its own requirement, otherwise a bare "balance" would parse and match no
    // command below.
    balance->require_subcommand(1);
    auto* balanceShow = balance->add_subcommand("show", "Print the balance record");
    auto* balanceSet = balance->add_subcommand(
        "set", "Set the balance values a JSON file names ('-': standard input); the others keep their values");
    balanceSet->add_option("file", file, "JSON file")->required();

    auto* rewards = cli.add_subcommand("rewards", "Show or set the daily reward table");
    rewards->require_subcommand(1);
    auto* rewardsShow = rewards->add_subcommand("show", "Print the daily reward table");
    auto* rewardsSet = rewards->add_subcommand("set", "Replace the daily reward table by a JSON file ('-': stdin)");
    rewardsSet->add_option("file", file, "JSON file")->required();

    auto* accounts = cli.add_subcommand("accounts", "List or find accounts");
    accounts->require_subcommand(1);
    auto* accountsList = accounts->add_subcommand("list", "Accounts in creation order");
    accountsList->add_option("--offset", offset, "Skip this many")->check(CLI::NonNegativeNumber);
    // Checked during the parse, so a value out of range ends the run before the database is
    // opened.
    accountsList->add_option("--limit", limit, "At most this many")->check(CLI::Range(1, 10000));
    auto* accountsFind = accounts->add_subcommand("find", "One account by e-mail or user id, with its presence");
    accountsFind->add_option("account", text, "E-mail or user id")->required();

    auto* release = cli.add_subcommand("release-online", "Release an account's stale \"online\" claim");
    release->add_option("account", text, "E-mail or user id")->required();
    auto* reset = cli.add_subcommand("reset-password",
                                     "Set a new password (first line of standard input); ends the account's sessions");
    reset->add_option("email", text, "The account's e-mail")->required();
    auto* revoke = cli.add_subcommand("revoke-sessions", "End every session of an account");
    revoke->add_option("account", text, "E-mail or user id")->required();
    auto* analytics = cli.add_subcommand("analytics", "Count one analytics event per day");
    analytics->add_option("event", text, "Event name, such as login or level_end")->required();
    // The lower bound gives the loop in CountEvents at least one day to print.
    analytics->add_option("--days", days, "Days back from today")->check(CLI::Range(1, 366));
    std::vector<std::string> keys;
    auto* arena = cli.add_subcommand("arena", "Review and revert an account's arena results");
    arena->require_subcommand(1);
    auto* arenaResults = arena->add_subcommand("results", "An account's recorded arena results, oldest first");
    arenaResults->add_option("account", text, "E-mail or user id")->required();
    auto* arenaRefused =
        arena->add_subcommand("refused", "An account's arena fight logs that did not replay, oldest first");
    arenaRefused->add_option("account", text, "E-mail or user id")->required();
    auto* arenaRevert = arena->add_subcommand(
        "revert", "Take back an account's arena results from both ratings (all of them unless results are named)");
    arenaRevert->add_option("account", text, "E-mail or user id")->required();
    // Not required: with no keys named the vector stays empty, which RevertArenaResults takes as
    // all results.
    arenaRevert->add_option("results", keys, "Result keys as listed by 'arena results'");
    auto* leaderboard = cli.add_subcommand("leaderboard", "Show a leaderboard's best entries");
    leaderboard->add_option("id", text, "Leaderboard id, such as leaderboard_arena_rating")->required();
    leaderboard->add_option("--count", count, "Entries")->check(CLI::Range(1, 1000));

    // The macro returns from Run itself on a parse error or a help request, with the exit code
    // CLI11 chooses, so nothing below runs in those cases.
    CLI11_PARSE(cli, argc, argv);

    auto location = ParseStorageLocation(database);
    if (!location) {
        std::cerr << "starsquad-admin: " << location.Message() << "\n";
        return 2;
    }
    // Opening the file for reading tests that it exists, so a mistyped path stops here instead of
    // reaching ServiceCore::Open. PostgreSQL has no local file to test.
    if (!location.Value().IsPostgres() && !std::ifstream(location.Value().file)) {
        std::cerr << "starsquad-admin: no database at " << location.Value().file << "\n";
        return 2;
    }
    // The default spdlog logger writes to standard output, where informational lines would mix
    // with the command's own output. Set before Open so that it covers the opening too.
    spdlog::set_level(spdlog::level::warn);
    ServiceOptions options;
    options.file = location.Value().file;
    options.postgres = location.Value().postgres;
    auto core = ServiceCore::Open(options);
    if (!core) {
        std::cerr << "starsquad-admin: " << core.Message() << "\n";
        return 1;
    }
    // A reference into what core holds, so core must stay alive until the command returns.
    ServiceCore& services = *core.Value();
    admin::AdminIo io{std::cout, std::cerr, std::cin};
    // The tests name the innermost subcommands, since a group such as balance counts as parsed for
    // both show and set.
    if (balanceShow->parsed()) {
        return admin::ShowNode(services, "balance", io);
    }
    if (balanceSet->parsed()) {
        // The balance is merged field by field, while the reward table below is replaced whole, so
        // a rewards file must hold the complete table.
        return admin::SetBalance(services, ReadAll(file), io);
    }
    if (rewardsShow->parsed()) {
        return admin::ShowNode(services, "dailyRewards", io);
    }
    if (rewardsSet->parsed()) {
        return admin::SetNode(services, "dailyRewards", ReadAll(file), io);
    }
    if (accountsList->parsed()) {
        return admin::ListAccounts(services, offset, limit, io);
    }
    if (accountsFind->parsed()) {
        return admin::FindAccount(services, text, io);
    }
    if (release->parsed()) {
        return admin::ReleaseClaim(services, text, io);
    }
    if (reset->parsed()) {
        // The argument is the e-mail alone; the password is read from io.in inside the command.
        return admin::ResetPassword(services, text, io);
    }
    if (revoke->parsed()) {
        return admin::RevokeSessions(services, text, io);
    }
    if (analytics->parsed()) {
        return admin::CountEvents(services, text, days, io);
    }
    if (arenaResults->parsed()) {
        return admin::ListArenaResults(services, text, io);
    }
    if (arenaRefused->parsed()) {
        return admin::ListArenaRefusals(services, text, io);
    }
    if (arenaRevert->parsed()) {
        return admin::RevertArenaResults(services, text, keys, io);
    }
    if (leaderboard->parsed()) {
        return admin::ShowLeaderboard(services, text, count, io);
    }
    // The required subcommands mean one of the tests above matches; a new subcommand without a
    // branch here would end up at this return.
    return 2;
}

// Turns exceptions that escape Run, such as a JSON parse error in ShowNode, into a message and
// exit status 1 instead of a program abort.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", "starsquad-admin", error.what());
    } catch (...) {
        std::fprintf(stderr, "%s: failed\n", "starsquad-admin");
    }
    return 1;
}
