// Rule expressions and rule files: parsing ends in a rule or a refusal, and
// a parsed rule evaluates to true or false against a small tree.
#include <cstdint>
#include <string_view>

#include "services/RuleExpression.h"
#include "services/Rules.h"

namespace {

services::NodePtr SampleTree() {
    static const services::NodePtr tree =
        services::NodeFromJsonText(R"({"users":{"u1":{"arenaRating":5,"name":"Vega","list":[1,2]}}})", 0).Value();
    return tree;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        auto rule = services::RuleExpression::Parse(text);
        if (rule) {
            const services::Caller caller = services::Caller::Operator();
            const std::map<std::string, std::string> vars{{"$uid", "u1"}};
            services::RuleContext context;
            context.caller = &caller;
            context.nowMs = 1;
            context.location = {"users", "u1"};
            context.vars = &vars;
            context.readData = [](const services::Path& path) { return services::NodeAt(SampleTree(), path); };
            context.readNewData = context.readData;
            rule->Evaluate(context);
        }
    } else {
        (void)services::RuleSet::Parse(text);
    }
    return 0;
}
