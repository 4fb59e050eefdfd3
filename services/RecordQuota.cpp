/*
 * Refuses a write that would take an account's record over a size limit. The guard builds the
 * record as it would stand afterwards and measures all of it, so a small write deep inside counts
 * with everything around it.
 */
#include "services/RecordQuota.h"

#include <string>

namespace services {

std::size_t StoredBytes(const NodePtr& node) {
    if (!node) {
        return 0;
    }
    if (node->IsLeaf()) {
        const PlainValue& value = *node->Value();
        const auto* text = std::get_if<std::string>(&value);
        // Anything but text counts as 8 bytes: {"name":"Bob","level":7} takes 4 + 3 + 5 + 8 = 20.
        return text != nullptr ? text->size() : sizeof(std::int64_t);
    }
    // Nodes are at most 31 keys deep, so this recursion is bounded.
    std::size_t bytes = 0;
    for (const auto& [key, child] : node->GetChildren()) {
        bytes += key.size() + StoredBytes(child);
    }
    return bytes;
}

WriteGuard MakeRecordQuota(std::size_t maxBytes) {
    return [maxBytes](const Caller& caller, const Path& path, const NodePtr& newValue,
                      const RuleSet::Reader& read) -> Status {
        if (maxBytes == 0 || caller.IsOperator() || path.size() < 2 || path[0] != "users") {
            return Status::Ok();
        }
        const Path recordPath{path[0], path[1]};
        const NodePtr record = read(recordPath);
        // The path's first two keys lead to the record itself, so the replacement starts at index
        // 2.
        const NodePtr after = ReplaceAt(record, path, 2, newValue);
        const std::size_t bytes = StoredBytes(after);
        // A record already over the limit (stored before it applied) may still shrink.
        if (bytes <= maxBytes || bytes <= StoredBytes(record)) {
            // With a limit of 100 and a record of 150 bytes, a write leaving 120 passes and one
            // leaving 160 does not.
            return Status::Ok();
        }
        return Status::Error(ErrorCode::LimitExceeded, "This account's stored data would take " +
                                                           std::to_string(bytes) + " bytes; the limit is " +
                                                           std::to_string(maxBytes) + " bytes.");
    };
}

}  // namespace services
