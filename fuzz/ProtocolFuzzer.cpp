// The protocol's message parsers and the wire form of tree values: any bytes
// from a peer are refused or read, never crash; a request that parses has an
// id in range; a wire value that reads writes back to a value that reads the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/protocol/GameWire.h"
#include "services/protocol/Protocol.h"
#include "services/protocol/WireValue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto request = services::protocol::ParseRequest(text);
    if (request && (request->id < 1 || request->id > services::protocol::MaxRequestId)) {
        std::abort();
    }
    (void)services::protocol::RequestIdOf(text);
    auto message = services::protocol::ParseServerMessage(text);
    if (!message) {
        return 0;
    }
    (void)services::protocol::StateFromWire(message->value);
    (void)services::protocol::RankingFromWire(message->value);
    for (const bool sorted : {true, false}) {
        auto node = services::protocol::NodeFromWire(message->value, sorted);
        if (!node) {
            continue;
        }
        const std::string written = services::protocol::NodeToWireText(node.Value());
        auto again = services::protocol::NodeFromWire(nlohmann::ordered_json::parse(written), sorted);
        if (!again || services::protocol::NodeToWireText(again.Value()) != written) {
            std::abort();
        }
    }
    return 0;
}
