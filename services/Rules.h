#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/Caller.h"
#include "services/RuleExpression.h"
#include "services/TreeStore.h"

namespace services {

// The access rules of the tree, read from a rule file shaped like the tree:
//   {"rules": {"users": {".read": "auth != null", "$uid": {".write": "auth.uid == $uid"}}}}
// A read or write is allowed when a ".read" / ".write" on the way from the
// root to the node allows it (a deeper rule cannot take a right back).
// Every ".validate" on the way down and inside the written value must hold
// for each node that is not deleted. "$name" keys match any key and bind it.
// ".indexOn": ["child"] declares an ordered index of that node's children.
// A caller who may not read a node whole still sees the parts of it that a
// deeper ".read" allows (another account's public keys inside "users").
class RuleSet {
public:
    using Reader = std::function<NodePtr(const Path&)>;

    static Result<RuleSet> Parse(std::string_view jsonText);

    bool CanRead(const Caller& caller, const Path& path, std::int64_t nowMs, const Reader& read) const;
    // Whether any ".read" at or below `path` exists, so a caller who cannot
    // read the node whole may still be shown parts of it.
    bool HasReadBelow(const Path& path) const;
    // The parts of `node`, the value at `path`, that a ".read" below `path`
    // allows the caller (null when none). For callers CanRead refuses at `path`.
    NodePtr ReadableParts(const Caller& caller, const Path& path, const NodePtr& node, std::int64_t nowMs,
                          const Reader& read) const;
    // Ok, PermissionDenied or ValidationFailed (naming the node).
    Status CheckWrite(const Caller& caller, const Path& path, const NodePtr& newValue, std::int64_t nowMs,
                      const Reader& read) const;
    const std::vector<IndexSpec>& Indexes() const { return m_indexes; }

    struct Rule {
        std::optional<RuleExpression> read;
        std::optional<RuleExpression> write;
        std::optional<RuleExpression> validate;
        std::map<std::string, Rule> children;
        std::string wildcard;  // "$uid", or empty
        std::shared_ptr<Rule> wildcardRule;
        bool readBelow = false;  // this rule or one below it has a ".read"
    };

private:
    Status ValidateBelow(const Rule& rule, Path& location, const NodePtr& value,
                         std::map<std::string, std::string>& vars, const RuleContext& base) const;
    NodePtr VisibleBelow(const Rule& rule, Path& location, const NodePtr& value,
                         const std::map<std::string, std::string>& vars, const RuleContext& base) const;

    std::shared_ptr<Rule> m_root;
    std::vector<IndexSpec> m_indexes;
};

}  // namespace services
