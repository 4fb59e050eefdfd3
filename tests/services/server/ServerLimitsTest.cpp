/*
 * Pushes a running server past its limits on request rate, sign-in attempts, record and message
 * size, connections per address and unsent data, and checks that the excess is refused while other
 * clients are still served. A test that needs a special limit sets it in m_options before
 * StartServer, which works on a copy, and then connects its clients. The server's metrics show
 * what a client cannot see, such as a dropped reader. Where a test needs a peer that stops reading
 * or a chosen peer address, it uses a raw socket or calls the request handler directly.
 */
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <boost/asio/read_until.hpp>
#include <boost/asio/socket_base.hpp>

#include "services/server/KeyedRateLimits.h"
#include "tests/services/server/ServerFixture.h"

namespace services::server::testing {
namespace {

using ServerLimitsTest = ServerTest;

// A client that upgrades, watches one node and then never reads again, over
// a socket with a small receive buffer.
boost::asio::ip::tcp::socket RawWatcher(boost::asio::io_context& io, std::uint16_t port, const std::string& path) {
    boost::asio::ip::tcp::socket socket(io);
    socket.open(boost::asio::ip::tcp::v4());
    // Set before connecting, because TCP settles its window scaling during the handshake. The
    // small buffer makes the server's writes back up sooner.
    socket.set_option(boost::asio::socket_base::receive_buffer_size(4096));
    socket.connect({boost::asio::ip::make_address("127.0.0.1"), port});
    boost::asio::write(socket, boost::asio::buffer(std::string(
                                   "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                   "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
                                   "Sec-WebSocket-Protocol: starsquad.v1\r\n\r\n")));
    std::string answer;
    // The watch frame may only follow once the upgrade has been answered, so wait for the end of
    // the response header.
    boost::asio::read_until(socket, boost::asio::dynamic_buffer(answer), "\r\n\r\n");
    // rfind with position 0 tests for a prefix. It has to be EXPECT, since ASSERT cannot be used
    // in a function that returns a value.
    EXPECT_EQ(answer.rfind("HTTP/1.1 101", 0), 0u) << answer;
    // One masked text frame (a zero mask leaves the payload as it is).
    const std::string payload = Json{{"id", 1}, {"op", "watch"}, {"path", path}}.dump();
    // 0x81 marks a final text frame, and the second byte joins the mask bit 0x80 with the length.
    // This short form holds at most 125 bytes, so a long path would need another header. For
    // "news" the payload is 35 bytes and the second byte is 0xA3.
    std::string frame{char(0x81), char(0x80 | payload.size()), 0, 0, 0, 0};
    frame += payload;
    boost::asio::write(socket, boost::asio::buffer(frame));
    return socket;
}

TEST_F(ServerLimitsTest, AnUpgradeWithoutOurProtocolVersionIsRefused) {
    StartServer();
    const std::string answer =
        HttpExchange(m_server->Port(),
                     "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                     "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
                     "Sec-WebSocket-Protocol: starsquad.v0\r\n\r\n");
    EXPECT_EQ(answer.rfind("HTTP/1.1 400", 0), 0u) << answer;
    // The refusal names the version that the server does speak.
    EXPECT_NE(answer.find("starsquad.v1"), std::string::npos) << answer;
    EXPECT_EQ(m_server->Metrics().connectionsRefused.load(), 1u);
}

TEST_F(ServerLimitsTest, RequestRatesAreLimitedPerConnection) {
    // Two pings pass at once, and at half a token a second the next one is due only after two
    // seconds. The three calls have to be quicker than that.
    m_options.limits.requestsPerSecond = 0.5;
    m_options.limits.requestBurst = 2;
    StartServer();
    auto client = Connect();
    client->Ok({{"op", "ping"}});
    client->Ok({{"op", "ping"}});
    Json third = client->Call({{"op", "ping"}});
    EXPECT_EQ(third["code"], "LimitExceeded");
    // The refusal carries the request's id, so a client can match it to its call.
    EXPECT_EQ(third["id"], client->LastId());
    // Another connection has its own allowance.
    Connect()->Ok({{"op", "ping"}});
}

TEST_F(ServerLimitsTest, SignInAttemptsAreThrottledPerAccount) {
    // Three wrong guesses are all answered with WrongPassword, so the sign-up before them takes
    // nothing from the account's allowance of three.
    m_options.limits.signInsPerMinuteAccount = 3;
    StartServer();
    auto client = Connect();
    SignUp(*client, "gil");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(
            client->Call(
                {{"op", "signIn"}, {"email", "gil@example.com"}, {"password", "guess " + std::to_string(i)}})["code"],
            "WrongPassword");
    }
    // Even the right password waits now; another account is not held back.
    Json held = client->Call({{"op", "signIn"}, {"email", "GIL@example.com "}, {"password", "correct horse"}});
    // The email came in other letter case and with a trailing space. It still meets the spent
    // allowance, so respelling an address does not earn new tries.
    EXPECT_EQ(held["code"], "LimitExceeded");
    // Nobody signed up as hal here, yet the answer is the same as for a wrong password.
    EXPECT_EQ(client->Call({{"op", "signIn"}, {"email", "hal@example.com"}, {"password", "x"}})["code"],
              "WrongPassword");
    EXPECT_GE(m_server->Metrics().signInsThrottled.load(), 1u);
}

TEST_F(ServerLimitsTest, SignInTextsThatCannotBeEmailsAreRefusedBeforeAnyWork) {
    // The loop makes 40 attempts from one address, 10 rounds of 4 texts. If they counted, an
    // allowance of 5 would run out in the second round.
    m_options.limits.signInsPerMinuteAddress = 5;
    StartServer();
    auto client = Connect();
    // Two texts are too long, one extremely so, one has no at sign and one is empty.
    const std::vector<std::string> notEmails = {std::string(std::size_t{256} * 1024, 'a') + "@example.com",
                                                std::string(300, 'b') + "@example.com", "no at sign", ""};
    for (int round = 0; round < 10; ++round) {
        for (const std::string& email : notEmails) {
            const Json refused = client->Call({{"op", "signIn"}, {"email", email}, {"password", "correct horse"}});
            // The output is cut to 200 characters in case an answer repeats the huge email.
            EXPECT_EQ(refused.value("code", ""), "InvalidEmail") << refused.dump().substr(0, 200);
        }
    }
    // None of them used the address's allowance.
    EXPECT_TRUE(SignUp(*client, "gil").contains("uid"));
    EXPECT_EQ(m_server->Metrics().signInsThrottled.load(), 0u);
}

TEST(KeyedRateLimitsTest, TheTableIsBoundedAndAFullOneNeverResetsABucket) {
    // One token per key, refilled once a minute, and room for three keys. The refill is too slow
    // to matter while the test runs.
    KeyedRateLimits limits(1.0 / 60.0, 1.0, 3);
    EXPECT_TRUE(limits.TryTake("a"));
    EXPECT_TRUE(limits.TryTake("b"));
    // Keys are cut to their first 256 bytes: these two share a bucket.
    EXPECT_TRUE(limits.TryTake(std::string(256, 'k') + "1"));
    EXPECT_FALSE(limits.TryTake(std::string(256, 'k') + "2"));
    EXPECT_FALSE(limits.TryTake("d"));  // full: a new key waits, the others keep their state
    // Had the full table dropped "a" to make room for "d", this would find a fresh bucket and
    // pass.
    EXPECT_FALSE(limits.TryTake("a"));
    EXPECT_EQ(limits.Size(), 3u);
}

// Milliseconds since `start`.
double MsSince(std::chrono::steady_clock::time_point start) {
    // steady_clock is not moved by changes to the system time, so the difference cannot go
    // backwards.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(ServerLimitsTest, WideNodesDoNotHoldBackOtherConnections) {
    // With 0 the record may grow to hold all 80,000 children.
    m_options.service.maxRecordBytes = 0;  // the wide node lives in the player's record
    StartServer();
    auto heavy = Connect();
    const std::string uid = SignUp(*heavy, "wes")["uid"];
    const std::string wide = "users/" + uid + "/wide";
    nlohmann::json children = nlohmann::json::object();
    for (int i = 0; i < 80'000; ++i) {
        children["c" + std::to_string(i)] = i;
    }
    // The text is assembled by hand and lacks its opening brace and id, which are left to
    // CallText.
    EXPECT_TRUE(
        heavy->CallText(R"("op":"set","path":")" + wide + R"(","value":)" + children.dump() + "}").value("ok", false));
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(heavy->Ok({{"op", "read"}, {"path", wide}}).size(), 80'000u);
    const double oneRead = MsSince(start);
    // A few hundred ms even with the sanitizers; the bound is loose because
    // the whole suite shares the machine. What matters is the check below.
    EXPECT_LT(oneRead, 10000.0);

    // Reads of it in flight on one connection, and writes under a
    // watched wide node: another player's ping and watch event still come
    // at once.
    auto other = Connect();
    const std::string otherUid = SignUp(*other, "ola")["uid"];
    other->Ok({{"op", "watch"}, {"path", "users/" + otherUid + "/name"}});
    const std::int64_t watch = other->LastId();
    // Takes the event that follows the watch itself, so that the later NextEvent waits for the
    // change of name.
    ASSERT_TRUE(other->NextEvent(watch));
    heavy->Ok({{"op", "watch"}, {"path", wide}});
    ASSERT_TRUE(heavy->NextEvent(heavy->LastId()));
    for (int i = 0; i < 8; ++i) {
        // SendText does not wait for an answer, so these reads and the writes after them are
        // pending together while the other client is timed.
        heavy->SendText(Json{{"id", 1000 + i}, {"op", "read"}, {"path", wide}}.dump());
    }
    for (int i = 0; i < 5; ++i) {
        heavy->SendText(
            Json{{"id", 2000 + i}, {"op", "set"}, {"path", wide + "/c" + std::to_string(i)}, {"value", -i}}.dump());
    }
    double slowestPing = 0;
    for (int i = 0; i < 10; ++i) {
        start = std::chrono::steady_clock::now();
        other->Ok({{"op", "ping"}});
        // The slowest ping counts, because an average could hide a single one that was held up.
        slowestPing = std::max(slowestPing, MsSince(start));
    }
    // The time runs from sending the write to receiving its event, so it includes the write's own
    // answer.
    start = std::chrono::steady_clock::now();
    other->Ok({{"op", "set"}, {"path", "users/" + otherUid + "/name"}, {"value", "Ola"}});
    ASSERT_TRUE(other->NextEvent(watch));
    const double event = MsSince(start);
    // A ping stuck behind a wide read would take about as long as that read, so half of it is the
    // bound. If one read took 900 ms the bound is 450 ms; at 300 ms the floor of 250 ms applies,
    // which leaves room for scheduling noise.
    EXPECT_LT(slowestPing, std::max(250.0, oneRead / 2)) << "one read took " << oneRead << " ms";
    EXPECT_LT(event, std::max(250.0, oneRead / 2)) << "one read took " << oneRead << " ms";
}

TEST_F(ServerLimitsTest, AnAccountsRecordHasASizeLimit) {
    m_options.service.maxRecordBytes = 4096;
    StartServer();
    auto client = Connect();
    const std::string me = "users/" + SignUp(*client, "quinn")["uid"].get<std::string>();
    client->Ok({{"op", "set"}, {"path", me + "/notes"}, {"value", std::string(3000, 'n')}});
    // The first and third requests add 2000 bytes to the 3000 already stored, which makes 5000
    // against a limit of 4096, so the whole record is counted and not just the new value. The
    // second replaces the record with one that is too big by itself.
    const std::vector<Json> tooMuch = {
        {{"op", "set"}, {"path", me + "/more"}, {"value", std::string(2000, 'm')}},
        {{"op", "set"}, {"path", me}, {"value", {{"notes", std::string(5000, 'n')}}}},
        {{"op", "compareAndSet"},
         {"path", me + "/more"},
         {"expected", nullptr},
         {"value", {{"a", std::string(2000, 'm')}}}},
    };
    for (const Json& request : tooMuch) {
        const Json refused = client->Call(request);
        EXPECT_EQ(refused.value("code", ""), "LimitExceeded") << refused.dump();
        EXPECT_NE(refused.value("message", "").find("the limit is 4096 bytes"), std::string::npos) << refused.dump();
    }
    // Room is made by writing less, and what was stored is all there.
    client->Ok({{"op", "set"}, {"path", me + "/notes"}, {"value", "short"}});
    // The same write that was refused above now fits, because the notes have shrunk from 3000
    // bytes to 5.
    client->Ok({{"op", "set"}, {"path", me + "/more"}, {"value", std::string(2000, 'm')}});
    EXPECT_EQ(client->Ok({{"op", "read"}, {"path", me + "/notes"}}), "short");
}

TEST_F(ServerLimitsTest, ConnectionsFromOneAddressAreCapped) {
    m_options.limits.maxConnectionsPerAddress = 3;
    StartServer();
    std::vector<std::unique_ptr<TestClient>> clients;
    clients.reserve(3);
    for (int i = 0; i < 3; ++i) {
        clients.push_back(Connect());
    }
    // Built directly, since Connect() expects the connection to succeed.
    EXPECT_NE(TestClient(m_server->Port()).ConnectError(), "");
    EXPECT_EQ(clients.back()->Ok({{"op", "ping"}})["protocol"], 1);
    // A closed connection frees its slot.
    clients.pop_back();
    // Not empty, so that the loop runs at least once. The server notices the closed connection in
    // its own time, so the test tries up to 50 times with 20 ms between tries.
    std::string error = "not tried";
    for (int attempt = 0; attempt < 50 && !error.empty(); ++attempt) {
        std::this_thread::sleep_for(20ms);
        error = TestClient(m_server->Port()).ConnectError();
    }
    EXPECT_EQ(error, "");
}

TEST_F(ServerLimitsTest, TheSignInThrottleIsSharedByEveryServerOnTheDatabase) {
    m_options.limits.signInsPerMinuteAccount = 3;
    StartServer();
    // StartServer fills in the port, database and password cost on its own copy, so they are
    // missing from m_options and have to be set again. The database must be the same file.
    ServerOptions second = m_options;
    second.port = 0;
    second.database = "sqlite:" + m_folder.File("server.db");
    second.service.passwordCost = {OwaspMinimumPasses, OwaspMinimumMemory};
    second.service.durability = Durability::Normal;
    second.serverId = "second";
    auto other = Server::Start(second);
    ASSERT_TRUE(other) << other.Message();

    auto here = Connect();
    SignUp(*here, "ida");
    TestClient there(other.Value()->Port());
    const auto guess = [](TestClient& client, int i) {
        return client.Call(
            {{"op", "signIn"}, {"email", "ida@example.com"}, {"password", "guess " + std::to_string(i)}})["code"];
    };
    EXPECT_EQ(guess(*here, 0), "WrongPassword");
    EXPECT_EQ(guess(there, 1), "WrongPassword");
    EXPECT_EQ(guess(*here, 2), "WrongPassword");
    // This is only the second guess on this server, so a count kept by each server would let it
    // through.
    EXPECT_EQ(guess(there, 3), "LimitExceeded") << "three tries a minute in all, not per server";
}

TEST_F(ServerLimitsTest, AGuesserElsewhereDoesNotHoldTheOwnerBackAtTheirUsualAddress) {
    m_options.limits.signInsPerMinuteAccount = 3;
    StartServer();
    Connect()->Ok({{"op", "signUp"}, {"email", "joy@example.com"}, {"password", "correct horse"}});
    // Calls the handler directly on the running server's core, because over a real socket every
    // client here would have the loopback address.
    RequestHandler handler(m_server->Core(), m_server->Metrics(), m_options.limits, "test");
    const auto signIn = [&](const std::string& address, const std::string& password) {
        // A new session for each try, so that only the account and the address link one try to the
        // next.
        ClientSession session;
        session.peerAddress = address;
        const std::string answer =
            handler.Handle(session, {1, "signIn", {{"email", "joy@example.com"}, {"password", password}}});
        // A success has no "code" member and is reported as "ok".
        return Json::parse(answer).value("code", std::string("ok"));
    };
    ASSERT_EQ(signIn("198.51.100.7", "correct horse"), "ok");  // the owner's usual address, 1 of 3 tries
    // Each guess has an address of its own, so it is the account's allowance that runs out: one
    // sign-in by the owner and two guesses make three.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(signIn("203.0.113." + std::to_string(i), "guess"), "WrongPassword");
    }
    EXPECT_EQ(signIn("203.0.113.9", "correct horse"), "LimitExceeded") << "a new address waits";
    EXPECT_EQ(signIn("198.51.100.7", "correct horse"), "ok") << "the usual address does not";
}

TEST_F(ServerLimitsTest, AMessageOverTheSizeCapClosesTheConnection) {
    // The first message carries 900 bytes of text and stays below the cap; the second carries 2000
    // and goes over it.
    m_options.limits.maxMessageBytes = 1024;
    StartServer();
    auto client = Connect();
    // Under the cap: carried out (and refused by the rules).
    EXPECT_EQ(client->Call({{"op", "set"}, {"path", "x"}, {"value", std::string(900, 'a')}})["code"],
              "PermissionDenied");
    // Sent without waiting for an answer, because the connection is expected to close instead.
    client->SendText(Json{{"id", 99}, {"op", "ping"}, {"pad", std::string(2000, 'a')}}.dump());
    EXPECT_TRUE(client->WaitClosed());
}

TEST_F(ServerLimitsTest, ASlowReaderIsDroppedWithoutHarmingOthers) {
    m_options.limits.maxSendQueueBytes = std::size_t{256} * 1024;
    // Anyone may read the news; only the operator writes it.
    m_options.service.rulesFile = m_folder.File("rules.json");
    // The temporary stream is closed at the end of this statement, so the rules are on disk before
    // the server starts.
    std::ofstream(m_options.service.rulesFile)
        << R"({"rules":{".write":"auth.operator == true","news":{".read":true}}})";
    StartServer();
    Database& db = m_server->Core().Db();

    // The slow reader watches and then stops reading: its socket buffers fill
    // and the server's queue for it grows past the cap.
    boost::asio::io_context io;
    // The socket has to stay open through the loop below; if it closed, the server would see a
    // disconnect and not a slow reader.
    auto slow = RawWatcher(io, m_server->Port(), "news");
    auto healthy = Connect();
    healthy->Ok({{"op", "watch"}, {"path", "news"}});
    const std::int64_t healthyWatch = healthy->LastId();
    ASSERT_TRUE(healthy->NextEvent(healthyWatch));

    const std::string filler(std::size_t{256} * 1024, 'x');
    // Up to 400 writes of a little over 256 KiB, about 100 MiB in all, which is meant to outgrow
    // the socket buffers. The loop ends at the first drop.
    for (int i = 0; i < 400 && m_server->Metrics().slowReadersDropped.load() == 0; ++i) {
        const Status write =
            db.SetJson(Caller::Operator(), "news", R"({"n":)" + std::to_string(i) + R"(,"text":")" + filler + R"("})");
        ASSERT_TRUE(write) << write.Message();
        // Waiting for each event before the next write keeps the healthy reader from building up a
        // backlog of its own.
        ASSERT_TRUE(healthy->NextEvent(healthyWatch)) << "the healthy reader fell behind at write " << i;
    }
    EXPECT_EQ(m_server->Metrics().slowReadersDropped.load(), 1u);
    EXPECT_EQ(healthy->Ok({{"op", "ping"}})["protocol"], 1);
}

TEST_F(ServerLimitsTest, HealthAndMetricsAnswerOnTheirOwnPort) {
    // Port 0 asks for any free port, and MetricsPort() then tells which one it is.
    m_options.metricsPort = 0;
    StartServer();
    auto client = Connect();
    client->Ok({{"op", "ping"}});
    const int port = m_server->MetricsPort();
    ASSERT_GT(port, 0);
    const std::string health =
        HttpExchange(static_cast<std::uint16_t>(port), "GET /health HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(health.rfind("HTTP/1.1 200", 0), 0u) << health;
    const std::string metrics =
        HttpExchange(static_cast<std::uint16_t>(port), "GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_NE(metrics.find("starsquad_connections_open 1"), std::string::npos) << metrics;
    EXPECT_NE(metrics.find("starsquad_requests_total"), std::string::npos);
    const std::string missing = HttpExchange(static_cast<std::uint16_t>(port), "GET /x HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(missing.rfind("HTTP/1.1 404", 0), 0u);
}

}  // namespace
}  // namespace services::server::testing
