// Paths and keys: a path that parses prints back to a text that parses to the
// same keys, and every key of it passes the key check on its own.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/TreeLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)services::IsValidUtf8(text);
    (void)services::CheckKey(text);
    auto path = services::ParsePath(text);
    if (!path) {
        return 0;
    }
    for (const std::string& key : path.Value()) {
        if (!services::CheckKey(key) || !services::IsValidUtf8(key)) {
            std::abort();
        }
    }
    auto again = services::ParsePath(services::PathToText(path.Value()));
    if (!again || again.Value() != path.Value()) {
        std::abort();
    }
    return 0;
}
