/*
 * Checks how deep a JSON document nests and makes short quotes of its values. The depth check
 * keeps its own stack on the heap, so a deep document cannot exhaust the call stack. The quoting
 * does recurse, but stops descending once the text reaches its byte limit.
 */
#include "platform/engine/JsonLimits.h"

#include "platform/engine/ContentLoader.h"

#include <string_view>
#include <vector>

namespace engine {

// JsonPointerPart comes from the content loader.

std::optional<std::string> FindTooDeep(const nlohmann::json& root, std::size_t maxNesting) {
    struct Frame {
        const nlohmann::json* node;
        nlohmann::json::const_iterator next;
        std::size_t index;
        std::string token;  // where this node sits in its parent
    };
    std::vector<Frame> stack;
    if (root.is_structured()) {
        stack.push_back({&root, root.cbegin(), 0, ""});
    }
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.node->cend()) {
            stack.pop_back();
            continue;
        }
        const nlohmann::json& child = *top.next;
        // The token is read before the iterator advances, since the key belongs to the current
        // child.
        std::string token = top.node->is_array() ? "/" + std::to_string(top.index) : JsonPointerPart(top.next.key());
        ++top.next;
        ++top.index;
        // The stack size equals the child's depth. With `maxNesting` 1 and [[5]], the inner array
        // is pushed with "/0"; its child 5 is then at depth 2, giving "/0/0".
        if (stack.size() > maxNesting) {
            std::string pointer;
            for (std::size_t i = 1; i < stack.size(); ++i) {
                pointer += stack[i].token;
            }
            return pointer + token;
        }
        if (child.is_structured() && !child.empty()) {
            stack.push_back({&child, child.cbegin(), 0, std::move(token)});
        }
    }
    return std::nullopt;
}

namespace {

// Each level writes at least one character before it descends, so the
// recursion is no deeper than the byte budget.
void AppendExcerpt(std::string& out, const nlohmann::json& value, std::size_t limit) {
    if (out.size() >= limit) {
        return;
    }
    if (!value.is_structured()) {
        // Invalid UTF-8 is replaced, because the default handler would throw here.
        out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return;
    }
    const bool array = value.is_array();
    out += array ? '[' : '{';
    bool first = true;
    for (auto it = value.begin(); it != value.end() && out.size() < limit; ++it) {
        out += first ? "" : ",";
        first = false;
        if (!array) {
            out += nlohmann::json(it.key()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ":";
        }
        AppendExcerpt(out, *it, limit);
    }
    // If the limit stopped the loop, this bracket takes the text past it, so JsonExcerpt is sure
    // to cut and add "...".
    out += array ? ']' : '}';
}

}  // namespace

std::string JsonExcerpt(const nlohmann::json& value, std::size_t maxBytes) {
    std::string out;
    AppendExcerpt(out, value, maxBytes);
    if (out.size() <= maxBytes) {
        return out;
    }
    std::size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) {
        --cut;  // never split a UTF-8 sequence
    }
    out.resize(cut);
    return out + "...";
}

}  // namespace engine
