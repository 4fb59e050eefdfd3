// JSON text to a tree node and back: whatever the text, conversion ends in a
// node or a refusal, and a node's text converts back to the same node.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/Node.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto node = services::NodeFromJsonText(text, 1);
    if (!node || !node.Value()) {
        return 0;
    }
    const std::string written = services::NodeToJsonText(node.Value());
    auto again = services::NodeFromJsonText(written, 1);
    if (!again || services::NodeToJsonText(again.Value()) != written) {
        std::abort();  // the written text must read back as the same value
    }
    return 0;
}
