#include "services/Rules.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace services {

namespace {

using Rule = RuleSet::Rule;

Status ParseRule(const nlohmann::json& json, const std::string& where, bool underWildcard, Path& path, Rule& rule,
                 std::vector<IndexSpec>& indexes) {
    if (!json.is_object()) {
        return Status::Error(ErrorCode::InvalidArgument, "Rules at " + where + " must be an object");
    }
    // No path of the tree is this deep, and the parser recurses once per level.
    if (path.size() >= MaxDepth) {
        return Status::Error(ErrorCode::LimitExceeded, "Rules at " + where + " nested deeper than 31 keys");
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        std::string here = where;
        here.append("/").append(key);
        if (key == ".read" || key == ".write" || key == ".validate") {
            std::optional<RuleExpression> expression;
            if (it->is_boolean()) {
                expression = RuleExpression::Constant(it->get<bool>());
            } else if (it->is_string()) {
                auto parsed = RuleExpression::Parse(it->get<std::string>());
                if (!parsed) {
                    return Status::Error(ErrorCode::InvalidArgument, here + ": " + parsed.Message());
                }
                expression = std::move(parsed).Value();
            } else {
                return Status::Error(ErrorCode::InvalidArgument, here + " must be a rule text or a boolean");
            }
            (key == ".read" ? rule.read : key == ".write" ? rule.write : rule.validate) = std::move(expression);
        } else if (key == ".indexOn") {
            if (underWildcard) {
                return Status::Error(ErrorCode::InvalidArgument,
                                     here + ": indexes below a $wildcard are not supported");
            }
            const nlohmann::json list = it->is_string() ? nlohmann::json::array({*it}) : *it;
            if (!list.is_array()) {
                return Status::Error(ErrorCode::InvalidArgument, here + " must list child keys");
            }
            for (const auto& child : list) {
                if (!child.is_string() || !CheckKey(child.get<std::string>())) {
                    return Status::Error(ErrorCode::InvalidArgument, here + " must list child keys");
                }
                indexes.push_back({path, child.get<std::string>()});
            }
        } else if (!key.empty() && key[0] == '$') {
            if (!rule.wildcard.empty()) {
                return Status::Error(ErrorCode::InvalidArgument, here + ": only one $wildcard per level");
            }
            rule.wildcard = key;
            rule.wildcardRule = std::make_shared<Rule>();
            path.push_back(key);
            Status status = ParseRule(*it, here, true, path, *rule.wildcardRule, indexes);
            path.pop_back();
            if (!status) {
                return status;
            }
        } else {
            if (Status status = CheckKey(key); !status) {
                return Status::Error(ErrorCode::InvalidArgument, here + ": " + status.Message());
            }
            path.push_back(key);
            Status status = ParseRule(*it, here, underWildcard, path, rule.children[key], indexes);
            path.pop_back();
            if (!status) {
                return status;
            }
        }
    }
    rule.readBelow = rule.read.has_value() || (rule.wildcardRule && rule.wildcardRule->readBelow) ||
                     std::any_of(rule.children.begin(), rule.children.end(),
                                 [](const auto& child) { return child.second.readBelow; });
    return Status::Ok();
}

// The rule for `key` below `rule` (named first, then the wildcard), binding the wildcard.
const Rule* Step(const Rule& rule, const std::string& key, std::map<std::string, std::string>& vars) {
    auto it = rule.children.find(key);
    if (it != rule.children.end()) {
        return &it->second;
    }
    if (rule.wildcardRule) {
        vars[rule.wildcard] = key;
        return rule.wildcardRule.get();
    }
    return nullptr;
}

}  // namespace

Result<RuleSet> RuleSet::Parse(std::string_view jsonText) {
    nlohmann::json json = nlohmann::json::parse(jsonText, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("rules")) {
        return Status::Error(ErrorCode::InvalidArgument, "The rule file must be a JSON object with \"rules\"");
    }
    RuleSet set;
    set.m_root = std::make_shared<Rule>();
    Path path;
    if (Status status = ParseRule(json["rules"], "rules", false, path, *set.m_root, set.m_indexes); !status) {
        return status;
    }
    return set;
}

bool RuleSet::CanRead(const Caller& caller, const Path& path, std::int64_t nowMs, const Reader& read) const {
    std::map<std::string, std::string> vars;
    RuleContext context{&caller, nowMs, {}, &vars, read, read};
    const Rule* rule = m_root.get();
    for (std::size_t depth = 0; rule != nullptr; ++depth) {
        context.location.assign(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(depth));
        if (rule->read && rule->read->Evaluate(context)) {
            return true;
        }
        if (depth == path.size()) {
            break;
        }
        rule = Step(*rule, path[depth], vars);
    }
    return false;
}

bool RuleSet::HasReadBelow(const Path& path) const {
    std::map<std::string, std::string> vars;
    const Rule* rule = m_root.get();
    for (std::size_t depth = 0; rule != nullptr && depth < path.size(); ++depth) {
        rule = Step(*rule, path[depth], vars);
    }
    return rule != nullptr && rule->readBelow;
}

NodePtr RuleSet::ReadableParts(const Caller& caller, const Path& path, const NodePtr& node, std::int64_t nowMs,
                               const Reader& read) const {
    std::map<std::string, std::string> vars;
    const Rule* rule = m_root.get();
    for (std::size_t depth = 0; rule != nullptr && depth < path.size(); ++depth) {
        rule = Step(*rule, path[depth], vars);
    }
    if (rule == nullptr || !rule->readBelow) {
        return nullptr;
    }
    const RuleContext base{&caller, nowMs, {}, &vars, read, read};
    Path location = path;
    return VisibleBelow(*rule, location, node, vars, base);
}

NodePtr RuleSet::VisibleBelow(const Rule& rule, Path& location, const NodePtr& value,
                              const std::map<std::string, std::string>& vars, const RuleContext& base) const {
    if (!value || !rule.readBelow) {
        return nullptr;
    }
    RuleContext context = base;
    context.location = location;
    context.vars = &vars;
    if (rule.read && rule.read->Evaluate(context)) {
        return value;
    }
    if (value->IsLeaf()) {
        return nullptr;
    }
    Node::Children shown;
    for (const auto& [key, child] : value->GetChildren()) {
        std::map<std::string, std::string> childVars = vars;
        const Rule* childRule = Step(rule, key, childVars);
        if (childRule == nullptr) {
            continue;
        }
        location.push_back(key);
        NodePtr part = VisibleBelow(*childRule, location, child, childVars, base);
        location.pop_back();
        if (part) {
            shown.emplace_back(key, std::move(part));
        }
    }
    return Node::Branch(std::move(shown), value->SortedByKey());
}

Status RuleSet::CheckWrite(const Caller& caller, const Path& path, const NodePtr& newValue, std::int64_t nowMs,
                           const Reader& read) const {
    Reader readNew = [&](const Path& at) -> NodePtr {
        if (IsPrefixOf(path, at)) {
            return NodeAt(newValue, at, path.size());
        }
        if (IsPrefixOf(at, path)) {
            return ReplaceAt(read(at), path, at.size(), newValue);
        }
        return read(at);
    };
    std::map<std::string, std::string> vars;
    RuleContext context{&caller, nowMs, {}, &vars, read, readNew};
    bool granted = false;
    std::vector<std::pair<std::size_t, const Rule*>> ancestors;
    const Rule* rule = m_root.get();
    std::size_t depth = 0;
    for (; rule != nullptr; ++depth) {
        context.location.assign(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(depth));
        if (!granted && rule->write && rule->write->Evaluate(context)) {
            granted = true;
        }
        if (depth == path.size()) {
            break;
        }
        ancestors.emplace_back(depth, rule);
        rule = Step(*rule, path[depth], vars);
    }
    if (!granted) {
        return Status::Error(ErrorCode::PermissionDenied, "Permission denied to write " + PathToText(path));
    }
    // Rules of the nodes above the write see those nodes as they will be.
    {
        std::map<std::string, std::string> ancestorVars;
        const Rule* walk = m_root.get();
        for (std::size_t d = 0; d < ancestors.size() && walk != nullptr; ++d) {
            context.location.assign(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(d));
            context.vars = &ancestorVars;
            if (walk->validate && readNew(context.location) && !walk->validate->Evaluate(context)) {
                return Status::Error(ErrorCode::ValidationFailed, "Invalid value for " + PathToText(context.location));
            }
            walk = Step(*walk, path[d], ancestorVars);
        }
    }
    if (rule == nullptr || depth != path.size()) {
        return Status::Ok();
    }
    Path location = path;
    return ValidateBelow(*rule, location, newValue, vars, context);
}

Status RuleSet::ValidateBelow(const Rule& rule, Path& location, const NodePtr& value,
                              std::map<std::string, std::string>& vars, const RuleContext& base) const {
    if (!value) {
        return Status::Ok();
    }
    RuleContext context = base;
    context.location = location;
    context.vars = &vars;
    if (rule.validate && !rule.validate->Evaluate(context)) {
        return Status::Error(ErrorCode::ValidationFailed, "Invalid value for " + PathToText(location));
    }
    if (value->IsLeaf()) {
        return Status::Ok();
    }
    for (const auto& [key, child] : value->GetChildren()) {
        std::map<std::string, std::string> childVars = vars;
        const Rule* childRule = Step(rule, key, childVars);
        if (childRule == nullptr) {
            continue;
        }
        location.push_back(key);
        Status status = ValidateBelow(*childRule, location, child, childVars, base);
        location.pop_back();
        if (!status) {
            return status;
        }
    }
    return Status::Ok();
}

}  // namespace services
