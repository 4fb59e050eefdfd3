/*
 * Turns the command line, and a settings file when one is named, into ServerOptions. Settings are
 * bound to variables that already hold their defaults, so what the caller passes in stays unless a
 * setting replaces it. Most options write straight into the caller's struct during parsing; the
 * two addresses, the session length and the durability flag land in locals first and are converted
 * afterwards. On failure the outcome carries an exit code, and the options may by then be partly
 * changed.
 */
#include "services/server/ServerCommandLine.h"

#include <string>

#include <CLI/CLI.hpp>

#include "services/protocol/BoundedJson.h"
#include "services/server/KeyedRateLimits.h"

namespace services::server {

namespace {

// "HOST:PORT" or "[V6]:PORT".
bool SplitAddress(const std::string& text, std::string& host, int& port) {
    // The last colon splits, so an IPv6 literal keeps its inner ones: "[::1]:8080" gives "[::1]"
    // and "8080".
    const std::size_t colon = text.rfind(':');
    // A text that ends in its colon is refused here, before there is an empty port to convert.
    if (colon == std::string::npos || colon + 1 >= text.size()) {
        return false;
    }
    host = text.substr(0, colon);
    // Only a matching pair of brackets is taken off. "[]" leaves an empty host, which the last
    // check refuses.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    // std::stoi throws when there is no number or it does not fit an int; both count as a
    // malformed address.
    try {
        std::size_t used = 0;
        port = std::stoi(text.substr(colon + 1), &used);
        // The conversion must use up the whole port text: in "host:80x" it stops after 2 of 3
        // characters, so the address is refused. The out parameters are already written by then,
        // even when the result is false.
        return used == text.size() - colon - 1 && port >= 0 && port <= 65535 && !host.empty();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

CommandLineOutcome ParseServerCommandLine(int argc, char** argv, ServerOptions& options) {
    CLI::App cli{"starsquad-server: the game's online services over WebSocket"};
    // Joined from the present host and port, so leaving out --listen splits back into the same
    // values.
    std::string listen = options.host + ":" + std::to_string(options.port);
    std::string metrics;
    bool fastDurability = false;
    // Milliseconds to days for display and input: 2,592,000,000 / 86,400,000 shows as 30.
    double sessionDays = static_cast<double>(options.service.sessionLifetimeMs) / 86'400'000.0;
    cli.set_config("--config", "", "Read these settings from a file of name = value lines");
    cli.add_option("--listen", listen, "HOST:PORT to accept WebSocket connections on (port 0: any free one)")
        ->capture_default_str();
    cli.add_option("--db", options.database,
                   "Storage: sqlite:PATH, or postgresql://... shared by several server processes")
        ->capture_default_str();
    cli.add_option("--metrics", metrics, "HOST:PORT for /health and /metrics over HTTP (off when not given)");
    cli.add_option("--tls-cert", options.tlsCertificate, "PEM certificate chain: serve wss:// only")
        ->check(CLI::ExistingFile);
    cli.add_option("--tls-key", options.tlsKey, "PEM private key of the certificate")->check(CLI::ExistingFile);
    cli.add_option("--seed", options.service.seedDir, "Seed folder loaded into a new database");
    cli.add_option("--content-root", options.contentRoot,
                   "Game content (Prefabs) arena fights are replayed on (default: the installed content)")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--rules", options.service.rulesFile, "Access rules file (default: the built-in rules)")
        ->check(CLI::ExistingFile);
    cli.add_option("--server-id", options.serverId, "This process's name in the database")->capture_default_str();
    cli.add_option("--silent-server-ms", options.silentServerMs,
                   "On PostgreSQL: after this long without a heartbeat another process releases its claims "
                   "(the same for every process of one database)")
        ->check(CLI::Range(1000, 3'600'000))
        ->capture_default_str();
    cli.add_option("--io-threads", options.ioThreads, "Network threads (default: one per two cores, 2 to 8)")
        ->check(CLI::Range(1, 64));
    cli.add_option("--service-threads", options.serviceThreads, "Threads that carry out requests")
        ->check(CLI::Range(1, 256));
    cli.add_flag("--durability-normal", fastDurability,
                 "Acknowledged writes survive a killed process but not a power cut (faster)");
    auto& limits = options.limits;
    // The nesting figure comes from the constant itself, so the help text follows any change to
    // it.
    cli.add_option("--max-message-bytes", limits.maxMessageBytes,
                   "Largest request (its arrays and objects nest at most " +
                       std::to_string(protocol::MaxMessageNesting) + " deep, keys at most once per object)")
        ->capture_default_str();
    cli.add_option("--max-record-bytes", options.service.maxRecordBytes,
                   "Bytes of keys and values one account may keep in its record users/<uid> (0: no limit)")
        ->capture_default_str();
    cli.add_option("--max-connections-per-address", limits.maxConnectionsPerAddress,
                   "Open connections from one address (0: no limit)")
        ->capture_default_str();
    cli.add_option("--max-send-queue-bytes", limits.maxSendQueueBytes, "Unsent bytes before a reader is dropped")
        ->capture_default_str();
    cli.add_option("--requests-per-second", limits.requestsPerSecond, "Per connection")->capture_default_str();
    cli.add_option("--request-burst", limits.requestBurst, "Per connection")->capture_default_str();
    cli.add_option("--account-requests-per-second", limits.accountRequestsPerSecond, "Per account")
        ->capture_default_str();
    cli.add_option("--sign-ins-per-minute-account", limits.signInsPerMinuteAccount,
                   "Per e-mail (texts that cannot be e-mails are refused first; at most " +
                       std::to_string(KeyedRateLimits::DefaultMaxKeys) +
                       " e-mails and as many addresses are held back at once)")
        ->capture_default_str();
    cli.add_option("--sign-ins-per-minute-address", limits.signInsPerMinuteAddress, "Per address")
        ->capture_default_str();
    cli.add_option("--session-days", sessionDays, "Days a sign-in lasts before the player signs in again")
        ->check(CLI::Range(0.0, 3650.0))
        ->capture_default_str();
    cli.add_option("--idle-timeout", limits.idleTimeoutSeconds, "Seconds without traffic before closing")
        ->check(CLI::Range(2, 3600))
        ->capture_default_str();
    // CLI11 reports a request for help by an exception too. exit() prints the fitting text and
    // gives the exit code, which is 0 for help.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return {false, cli.exit(error)};
    }
    // A plain int, as SplitAddress fills it. Its check for 0 to 65535 is what makes the narrowing
    // cast below lossless.
    int port = 0;
    if (!SplitAddress(listen, options.host, port)) {
        std::fprintf(stderr, "--listen: expected HOST:PORT, got \"%s\"\n", listen.c_str());
        return {false, 2};
    }
    options.port = static_cast<std::uint16_t>(port);
    // Without --metrics the port keeps the value passed in, by default -1, which means off.
    if (!metrics.empty() && !SplitAddress(metrics, options.metricsHost, options.metricsPort)) {
        std::fprintf(stderr, "--metrics: expected HOST:PORT, got \"%s\"\n", metrics.c_str());
        return {false, 2};
    }
    // Back to whole milliseconds: 0.5 days becomes 43,200,000. The range check on the option keeps
    // the product far inside 64 bits.
    options.service.sessionLifetimeMs = static_cast<std::int64_t>(sessionDays * 86'400'000.0);
    // The flag can only switch to Normal; when it is absent the caller's durability stands.
    if (fastDurability) {
        options.service.durability = Durability::Normal;
    }
    return {true, 0};
}

}  // namespace services::server
