#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "services/Caller.h"
#include "services/Node.h"
#include "services/Status.h"
#include "services/TreeLimits.h"

namespace services {

inline constexpr int MaxRuleNesting = 64;

// What an access rule sees while it is evaluated.
struct RuleContext {
    const Caller* caller = nullptr;
    std::int64_t nowMs = 0;
    Path location;                                             // the node the rule belongs to, with real keys
    const std::map<std::string, std::string>* vars = nullptr;  // "$uid" -> key
    std::function<NodePtr(const Path&)> readData;              // stored value at a path
    std::function<NodePtr(const Path&)> readNewData;           // value at a path once the write is applied
};

// One rule, in the expression language of the rule file:
//   literals true false null 12 'text'; auth, auth.uid, auth.operator; now; $wildcard;
//   data, newData (this node before and after the write), root (the stored tree);
//   snapshot methods child(key) parent() exists() val() isNumber() isInteger()
//   isString() isBoolean() hasChild(key) hasChildren(['a', 'b']) numChildren();
//   text property length; operators ! && || == != < <= > >= + - and parentheses.
// A rule that fails to evaluate (wrong types, missing data) counts as false.
// Brackets, calls, unary and binary operators nest at most MaxRuleNesting
// levels (evaluation recurses through them); deeper rules are refused.
class RuleExpression {
public:
    struct Ast;
    static Result<RuleExpression> Parse(std::string_view text);
    static RuleExpression Constant(bool value);
    bool Evaluate(const RuleContext& context) const;
    const std::string& Text() const { return m_text; }

private:
    std::shared_ptr<const Ast> m_ast;
    std::string m_text;
};

}  // namespace services
