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
class RuleSet {
public:
    using Reader = std::function<NodePtr(const Path&)>;

    static Result<RuleSet> Parse(std::string_view jsonText);

    bool CanRead(const Caller& caller, const Path& path, std::int64_t nowMs, const Reader& read) const;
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
    };

private:
    Status ValidateBelow(const Rule& rule, Path& location, const NodePtr& value,
                         std::map<std::string, std::string>& vars, const RuleContext& base) const;

    std::shared_ptr<Rule> m_root;
    std::vector<IndexSpec> m_indexes;
};

}  // namespace services
