#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include "services/server/Server.h"
#include "tests/services/ServiceFixture.h"
#include "tests/services/server/TestClient.h"

namespace services::server::testing {

using services::testing::SeedFolder;
using services::testing::TempFolder;

// A real server on a free loopback port over a fresh SQLite file.
class ServerTest : public ::testing::Test {
protected:
    void TearDown() override { m_server.reset(); }

    // Starts (or restarts, on the same file) the server with `m_options`.
    void StartServer(bool seeded = false, bool samePort = false) {
        m_server.reset();
        ServerOptions options = m_options;
        options.port = samePort ? m_port : 0;
        options.database = "sqlite:" + m_folder.File("server.db");
        options.service.passwordCost = {OwaspMinimumPasses, OwaspMinimumMemory};
        options.service.durability = Durability::Normal;
        options.service.seedDir = seeded ? SeedFolder() : "";
        if (!options.service.arenaReferee) {
            options.service.arenaReferee = std::make_shared<VerdictReferee>();
        }
        options.serviceThreads = 4;
        auto server = Server::Start(options);
        ASSERT_TRUE(server) << server.Message();
        m_server = std::move(server).Value();
        m_port = m_server->Port();
    }

    std::unique_ptr<TestClient> Connect() {
        auto client = std::make_unique<TestClient>(m_server->Port());
        EXPECT_EQ(client->ConnectError(), "");
        return client;
    }

    // Signs a new account up on `client`; returns {uid, token}.
    Json SignUp(TestClient& client, const std::string& name) {
        return client.Ok({{"op", "signUp"}, {"email", name + "@example.com"}, {"password", "correct horse"}});
    }

    // One plain HTTP exchange with a port of the server; the whole answer.
    static std::string HttpExchange(std::uint16_t port, const std::string& request) {
        boost::asio::io_context io;
        boost::asio::ip::tcp::socket socket(io);
        socket.connect({boost::asio::ip::make_address("127.0.0.1"), port});
        boost::asio::write(socket, boost::asio::buffer(request));
        std::string answer;
        boost::system::error_code ec;
        boost::asio::read(socket, boost::asio::dynamic_buffer(answer), ec);  // until the server closes
        return answer;
    }

    TempFolder m_folder;
    ServerOptions m_options;
    std::unique_ptr<Server> m_server;
    std::uint16_t m_port = 0;
};

}  // namespace services::server::testing
