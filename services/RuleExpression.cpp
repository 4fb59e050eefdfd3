/*
 * Turns the text of one rule into a syntax tree and evaluates that tree against a context. The
 * parser reads one token ahead and descends by precedence, building nodes bottom up; a failure
 * anywhere ends the parse with its first message. The evaluator walks the finished tree
 * recursively and passes around variant values, in which a failed step is a value of its own
 * rather than an exception. References to tree nodes stay mere paths until a method has to look at
 * the node, and then the context's read callbacks fetch it. At the top, a result other than
 * boolean true is a refusal.
 */
#include "services/RuleExpression.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <variant>
#include <vector>

namespace services {

namespace {

// Selects the read callback and the starting path. Data and Root both go through readData and
// differ only in where they start; NewData goes through readNewData.
enum class Source { Data, NewData, Root };

// A position in one of the trees, not its content. child() and parent() just edit the path, so a
// reference may point at a node that does not exist; that shows once a method loads it.
struct SnapshotRef {
    // Survives child() and parent(), so a reference derived from newData still reads the tree as
    // it will be after the write.
    Source source;
    Path path;
    bool operator==(const SnapshotRef&) const = default;
};

// Stands for a non-null auth and carries no data: its properties are read from the context's
// caller. The comparison is there because comparing two variants needs one for each alternative,
// though Equal returns before two of these could meet.
struct AuthObject {
    bool operator==(const AuthObject&) const = default;
};
// The result of a step that could not be evaluated. It is distinct from null, so that a missing
// value can be compared with null while a type error cannot pass for one.
struct Invalid {
    bool operator==(const Invalid&) const = default;
};
using Values = std::vector<std::string>;

// Null, boolean, number, text, a tree node, the signed-in identity, a list of keys, or a failed evaluation.
using Value = std::variant<std::monostate, bool, double, std::string, SnapshotRef, AuthObject, Values, Invalid>;

bool IsInvalid(const Value& v) {
    return std::holds_alternative<Invalid>(v);
}

}  // namespace

// One node of the parsed tree. Nodes are shared as const once built, and evaluation does not
// change them, so copies of a RuleExpression can share one tree.
struct RuleExpression::Ast {
    enum class Kind { Literal, Variable, Auth, Now, Snapshot, Member, Call, Not, Negate, Binary, List };
    Kind kind = Kind::Literal;
    Value literal;
    std::string name;  // variable, member, method or operator
    Source source = Source::Data;
    // A Call keeps the snapshot expression in args[0] and its written arguments from args[1] on;
    // Member, Not and Negate have one entry, Binary has two, and a List has one per item, possibly
    // none.
    std::vector<std::shared_ptr<const Ast>> args;  // operands, call target first
    int depth = 1;                                 // levels of this tree, which evaluation recurses through
};

namespace {

using Ast = RuleExpression::Ast;
using AstPtr = std::shared_ptr<const Ast>;

// The one token of lookahead. A default token has type End, which is also what Fail leaves behind,
// so clearing the token is enough to make the parser stop.
struct Token {
    enum class Type { End, Identifier, Variable, Number, Text, Operator } type = Type::End;
    std::string text;
    double number = 0.0;
};

// Recursive descent over a view of the rule text, which must outlive the parser; the nodes hold
// their own copies of names and texts. Each parse method starts with m_token at the first token of
// its construct and, on success, leaves it at the first token after it. They return a non-null
// node even after a failure, because Make reads the depth of its operands.
class Parser {
public:
    explicit Parser(std::string_view text) : m_text(text) { Next(); }

    Result<AstPtr> ParseAll() {
        AstPtr ast = ParseOr();
        // The error has to be checked before the token: Fail sets the token to End, so a failed
        // parse would otherwise look like one that used up the whole text.
        if (!m_error.empty()) {
            return Status::Error(ErrorCode::InvalidArgument, m_error);
        }
        // A complete expression followed by more text is refused: "true false" parses as true and
        // then stops here at "false".
        if (m_token.type != Token::Type::End) {
            return Status::Error(ErrorCode::InvalidArgument, "Unexpected \"" + m_token.text + "\"");
        }
        return ast;
    }

private:
    // Keeps the first message, since later ones are mostly consequences of it, and replaces the
    // token with End so that the loops waiting for an operator or a closing bracket finish.
    void Fail(const std::string& message) {
        if (m_error.empty()) {
            m_error = message;
        }
        m_token = {};
    }

    // Reads the token at m_pos into m_token and moves past it. At the end of the text the token
    // stays End, however often this is called.
    void Next() {
        // The cast matters for bytes above 127: where char is signed they would be negative, which
        // the character functions do not accept.
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos]))) {
            ++m_pos;
        }
        m_token = {};
        if (m_pos >= m_text.size()) {
            return;
        }
        const char c = m_text[m_pos];
        // A "$" counts only as the first character and stays in the token's text, so the name
        // looked up later is "$uid", the form used for the keys of vars.
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$') {
            const std::size_t start = m_pos++;
            while (m_pos < m_text.size() &&
                   (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '_')) {
                ++m_pos;
            }
            m_token.type = c == '$' ? Token::Type::Variable : Token::Type::Identifier;
            m_token.text = std::string(m_text.substr(start, m_pos - start));
            return;
        }
        if (std::isdigit(static_cast<unsigned char>(c))) {
            const std::size_t start = m_pos;
            while (m_pos < m_text.size() &&
                   (std::isdigit(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '.')) {
                ++m_pos;
            }
            m_token.type = Token::Type::Number;
            m_token.text = std::string(m_text.substr(start, m_pos - start));
            auto [end, error] =
                std::from_chars(m_token.text.data(), m_token.text.data() + m_token.text.size(), m_token.number);
            // The scan above takes any run of digits and dots, so the conversion must use up all
            // of it: for "1.2.3" it stops before the second dot and the number is refused.
            if (error != std::errc() || end != m_token.text.data() + m_token.text.size()) {
                Fail("Bad number " + m_token.text);
            }
            return;
        }
        if (c == '\'' || c == '"') {
            // There are no escapes: the text runs to the next quote of the same kind. A text
            // containing one kind of quote has to be written in the other, as in "it's".
            const std::size_t end = m_text.find(c, m_pos + 1);
            if (end == std::string_view::npos) {
                Fail("Unterminated text");
                return;
            }
            m_token.type = Token::Type::Text;
            m_token.text = std::string(m_text.substr(m_pos + 1, end - m_pos - 1));
            m_pos = end + 1;
            return;
        }
        // The first match wins, so a longer operator must stand before its own prefixes: with "<"
        // ahead of "<=", the text "<=" would be read as "<" and then fail at "=".
        static const char* const Operators[] = {"===", "!==", "&&", "||", "==", "!=", "<=", ">=", "<", ">",
                                                "!",   "(",   ")",  "[",  "]",  ",",  ".",  "+",  "-"};
        for (const char* op : Operators) {
            const std::string_view candidate(op);
            if (m_text.substr(m_pos, candidate.size()) == candidate) {
                m_token.type = Token::Type::Operator;
                // The three-character forms become the two-character ones here, so the parser and
                // the evaluator know just "==" and "!=".
                m_token.text = candidate == "===" ? "==" : candidate == "!==" ? "!=" : std::string(candidate);
                m_pos += candidate.size();
                return;
            }
        }
        Fail(std::string("Unexpected character '") + c + "'");
    }

    bool IsOperator(std::string_view op) const { return m_token.type == Token::Type::Operator && m_token.text == op; }

    void Expect(std::string_view op) {
        if (!IsOperator(op)) {
            Fail("Expected \"" + std::string(op) + "\"");
            return;
        }
        Next();
    }

    // Builds an inner node and derives its depth from its operands. A leaf has depth 1, so a chain
    // such as a && b && c, grouped from the left, has depth 3, and a chain of 65 plain operands
    // exceeds the limit of 64. NestingGuard would not notice such a chain, because it is parsed in
    // a loop.
    AstPtr Make(Ast::Kind kind, std::string name, std::vector<AstPtr> args) {
        auto ast = std::make_shared<Ast>();
        ast->kind = kind;
        ast->name = std::move(name);
        ast->args = std::move(args);
        for (const AstPtr& arg : ast->args) {
            ast->depth = std::max(ast->depth, arg->depth + 1);
        }
        if (ast->depth > MaxRuleNesting) {
            Fail("Rule nested deeper than " + std::to_string(MaxRuleNesting) + " levels");
        }
        return ast;
    }

    // Counts the parser's own recursion: brackets, lists and call arguments, and unary operators.
    struct NestingGuard {
        // Brackets add no node of their own, so the depth kept by Make cannot bound them; this
        // count does. The outermost expression takes one level, which leaves room for 63 nested
        // brackets. The destructor gives the level back on every way out, also after a failure.
        Parser& parser;
        explicit NestingGuard(Parser& p) : parser(p) {
            if (++parser.m_nesting > MaxRuleNesting) {
                parser.Fail("Rule nested deeper than " + std::to_string(MaxRuleNesting) + " levels");
            }
        }
        ~NestingGuard() { --parser.m_nesting; }
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;
    };

    // Parses operators of one precedence, weakest first, and takes its operands from the next
    // stronger level; past the last level come the unary operators. In 1 + 2 < 4 && true, the sum
    // is grouped first, then the comparison, then "&&". The loop makes operators group from the
    // left, so 9 - 3 - 2 is 4 and not 8.
    AstPtr ParseBinaryLevel(int level) {
        static const std::vector<std::vector<std::string_view>> Levels = {
            {"||"}, {"&&"}, {"==", "!="}, {"<", "<=", ">", ">="}, {"+", "-"}};
        if (level == static_cast<int>(Levels.size())) {
            return ParseUnary();
        }
        AstPtr left = ParseBinaryLevel(level + 1);
        while (m_error.empty()) {
            std::string op;
            for (std::string_view candidate : Levels[static_cast<std::size_t>(level)]) {
                if (IsOperator(candidate)) {
                    op = candidate;
                }
            }
            if (op.empty()) {
                break;
            }
            Next();
            AstPtr right = ParseBinaryLevel(level + 1);
            left = Make(Ast::Kind::Binary, op, {left, right});
        }
        return left;
    }

    // Entry point for every full expression: the whole rule, a bracketed part, a list item and a
    // call argument. Passing through here is what counts their nesting.
    AstPtr ParseOr() {
        NestingGuard guard(*this);
        if (!m_error.empty()) {
            // The empty node is a placeholder; the recorded error makes ParseAll discard the whole
            // tree.
            return std::make_shared<Ast>();
        }
        return ParseBinaryLevel(0);
    }

    // Prefix operators bind tighter than binary ones and looser than ".", so !a == b means (!a) ==
    // b, while -$x.length negates the length.
    AstPtr ParseUnary() {
        if (IsOperator("!") || IsOperator("-")) {
            NestingGuard guard(*this);
            if (!m_error.empty()) {
                return std::make_shared<Ast>();
            }
            // Must be read before Next replaces the token.
            const bool negation = IsOperator("!");
            Next();
            AstPtr operand = ParseUnary();
            return negation ? Make(Ast::Kind::Not, "!", {operand}) : Make(Ast::Kind::Negate, "-", {operand});
        }
        return ParsePostfix();
    }

    // Applies member names and calls from left to right, each taking the result so far as its
    // target: data.child('a').val() becomes a val call whose args[0] is the child call. Method
    // names and argument counts are not checked here; an unknown method fails at evaluation.
    AstPtr ParsePostfix() {
        AstPtr target = ParsePrimary();
        while (m_error.empty() && IsOperator(".")) {
            Next();
            if (m_token.type != Token::Type::Identifier) {
                Fail("Expected a name after \".\"");
                break;
            }
            std::string name = m_token.text;
            Next();
            if (IsOperator("(")) {
                Next();
                std::vector<AstPtr> args{target};
                // The check for ")" comes before each argument, which allows an empty argument
                // list and also a trailing comma.
                while (m_error.empty() && !IsOperator(")")) {
                    args.push_back(ParseOr());
                    if (!IsOperator(",")) {
                        break;
                    }
                    Next();
                }
                Expect(")");
                target = Make(Ast::Kind::Call, name, std::move(args));
            } else {
                target = Make(Ast::Kind::Member, name, {target});
            }
        }
        return target;
    }

    // Parses a literal, a name, a bracketed expression or a list. Token contents are copied into
    // the node before Next, which overwrites them.
    AstPtr ParsePrimary() {
        auto ast = std::make_shared<Ast>();
        switch (m_token.type) {
            case Token::Type::Number:
                ast->literal = m_token.number;
                Next();
                return ast;
            case Token::Type::Text:
                ast->literal = m_token.text;
                Next();
                return ast;
            case Token::Type::Variable:
                ast->kind = Ast::Kind::Variable;
                ast->name = m_token.text;
                Next();
                return ast;
            case Token::Type::Identifier: {
                const std::string word = m_token.text;
                Next();
                if (word == "true" || word == "false") {
                    ast->literal = word == "true";
                } else if (word == "null") {
                    ast->literal = std::monostate{};
                } else if (word == "auth") {
                    ast->kind = Ast::Kind::Auth;
                } else if (word == "now") {
                    ast->kind = Ast::Kind::Now;
                } else if (word == "data" || word == "newData" || word == "root") {
                    ast->kind = Ast::Kind::Snapshot;
                    ast->source = word == "data" ? Source::Data : word == "newData" ? Source::NewData : Source::Root;
                } else {
                    // A misspelled name is refused when the rule is parsed, whereas a wildcard
                    // without a key is noticed only during evaluation.
                    Fail("Unknown name \"" + word + "\"");
                }
                return ast;
            }
            case Token::Type::Operator:
                if (IsOperator("(")) {
                    Next();
                    AstPtr inner = ParseOr();
                    Expect(")");
                    return inner;
                }
                if (IsOperator("[")) {
                    Next();
                    std::vector<AstPtr> items;
                    while (m_error.empty() && !IsOperator("]")) {
                        items.push_back(ParseOr());
                        if (!IsOperator(",")) {
                            break;
                        }
                        Next();
                    }
                    Expect("]");
                    return Make(Ast::Kind::List, "[]", std::move(items));
                }
                Fail("Unexpected \"" + m_token.text + "\"");
                return ast;
            case Token::Type::End:
                Fail("Unexpected end of rule");
                return ast;
        }
        return ast;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    Token m_token;
    std::string m_error;
    int m_nesting = 0;
};

// Computes the value of a tree for one context, which is held by reference and must outlive the
// evaluator. Recursion goes as deep as the tree, which Make has limited.
class Evaluator {
public:
    explicit Evaluator(const RuleContext& context) : m_context(context) {}

    Value Eval(const Ast& ast) {
        switch (ast.kind) {
            case Ast::Kind::Literal:
                return ast.literal;
            case Ast::Kind::Variable: {
                if (m_context.vars != nullptr) {
                    auto it = m_context.vars->find(ast.name);
                    if (it != m_context.vars->end()) {
                        return it->second;
                    }
                }
                return Invalid{};
            }
            case Ast::Kind::Auth:
                // An operator who is not signed in still gets an auth object, so auth != null
                // holds for them although auth.uid is null.
                if (m_context.caller == nullptr ||
                    (!m_context.caller->IsSignedIn() && !m_context.caller->IsOperator())) {
                    return std::monostate{};
                }
                return AuthObject{};
            case Ast::Kind::Now:
                return static_cast<double>(m_context.nowMs);
            case Ast::Kind::Snapshot:
                return SnapshotRef{ast.source, ast.source == Source::Root ? Path{} : m_context.location};
            case Ast::Kind::Member:
                return Member(Eval(*ast.args[0]), ast.name);
            case Ast::Kind::Call:
                return Call(ast);
            case Ast::Kind::Not: {
                Value v = Eval(*ast.args[0]);
                // Negation accepts only a boolean. A failed operand stays failed, so !(data.val()
                // > 3) does not become true just because the value is a text.
                if (const bool* b = std::get_if<bool>(&v)) {
                    return !*b;
                }
                return Invalid{};
            }
            case Ast::Kind::Negate: {
                Value v = Eval(*ast.args[0]);
                if (const double* d = std::get_if<double>(&v)) {
                    return -*d;
                }
                return Invalid{};
            }
            case Ast::Kind::Binary:
                return Binary(ast);
            case Ast::Kind::List: {
                Values keys;
                for (const AstPtr& item : ast.args) {
                    Value v = Eval(*item);
                    const std::string* text = std::get_if<std::string>(&v);
                    // One item that is not text fails the whole list; numbers are not turned into
                    // keys here, unlike in child().
                    if (text == nullptr) {
                        return Invalid{};
                    }
                    keys.push_back(*text);
                }
                return keys;
            }
        }
        return Invalid{};
    }

private:
    // Root has no callback of its own: it is the stored tree read from the empty path. The
    // callback used must be set, since calling an empty std::function throws.
    NodePtr Load(const SnapshotRef& ref) {
        return ref.source == Source::NewData ? m_context.readNewData(ref.path) : m_context.readData(ref.path);
    }

    // The caller can be used without a null check because Eval yields an AuthObject only when
    // there is one. An unknown property of auth is null, but any property of a null auth is a
    // failure, so auth.uid == null does not hold for someone who is not signed in.
    Value Member(const Value& target, const std::string& name) {
        if (std::holds_alternative<AuthObject>(target)) {
            if (name == "uid") {
                return m_context.caller->IsSignedIn() ? Value(m_context.caller->Uid()) : Value(std::monostate{});
            }
            if (name == "operator") {
                return m_context.caller->IsOperator();
            }
            return std::monostate{};
        }
        if (const auto* text = std::get_if<std::string>(&target); text != nullptr && name == "length") {
            // Counts bytes, not characters: a letter that takes two bytes in UTF-8 adds 2.
            return static_cast<double>(text->size());
        }
        return Invalid{};
    }

    // Makes a child key from a text or a whole number, so child(5) and child('5') name the same
    // node; 1.5 yields no key.
    static std::optional<std::string> KeyOf(const Value& v) {
        if (const auto* text = std::get_if<std::string>(&v)) {
            return *text;
        }
        if (const auto* d = std::get_if<double>(&v); d != nullptr && std::floor(*d) == *d) {
            return std::to_string(static_cast<std::int64_t>(*d));
        }
        return std::nullopt;
    }

    // Runs a snapshot method. child and parent come first because they need no node; the rest
    // share the single load below them. A name or argument count that matches no branch ends as a
    // failure.
    Value Call(const Ast& ast) {
        Value target = Eval(*ast.args[0]);
        const auto* ref = std::get_if<SnapshotRef>(&target);
        if (ref == nullptr) {
            return Invalid{};
        }
        std::vector<Value> args;
        for (std::size_t i = 1; i < ast.args.size(); ++i) {
            args.push_back(Eval(*ast.args[i]));
        }
        const std::string& name = ast.name;
        if (name == "child" && args.size() == 1) {
            auto key = KeyOf(args[0]);
            if (!key) {
                return Invalid{};
            }
            SnapshotRef child = *ref;
            Result<Path> relative = ParsePath(*key);
            if (!relative) {
                return Invalid{};
            }
            // Appends whatever segments ParsePath found, so one argument can lead down more than
            // one level.
            child.path.insert(child.path.end(), relative->begin(), relative->end());
            return child;
        }
        if (name == "parent" && args.empty()) {
            // The top of the tree has no parent, and pop_back on an empty path would be undefined.
            if (ref->path.empty()) {
                return Invalid{};
            }
            SnapshotRef parent = *ref;
            parent.path.pop_back();
            return parent;
        }
        NodePtr node = Load(*ref);
        const bool leaf = node && node->IsLeaf();
        if (name == "exists") {
            return node != nullptr;
        }
        if (name == "val") {
            if (!leaf) {
                // A missing node reads as null, which lets a rule test data.val() == null; a node
                // with children has no single value, so reading one is a failure.
                return node ? Value(Invalid{}) : Value(std::monostate{});
            }
            return std::visit(
                [](const auto& v) -> Value {
                    using T = std::decay_t<decltype(v)>;
                    // Stored integers become doubles because that is the only number type the
                    // operators know; without this, a stored 5 would not equal the literal 5.
                    if constexpr (std::is_same_v<T, std::int64_t>) {
                        return static_cast<double>(v);
                    } else {
                        return v;
                    }
                },
                *node->Value());
        }
        if (name == "isNumber") {
            return leaf && (std::holds_alternative<std::int64_t>(*node->Value()) ||
                            std::holds_alternative<double>(*node->Value()));
        }
        if (name == "isInteger") {
            if (!leaf) {
                return false;
            }
            if (std::holds_alternative<std::int64_t>(*node->Value())) {
                return true;
            }
            const double* d = std::get_if<double>(&*node->Value());
            // A double without a fraction counts as an integer too, so 3.0 passes and 3.5 does
            // not.
            return d != nullptr && std::floor(*d) == *d;
        }
        if (name == "isString") {
            return leaf && std::holds_alternative<std::string>(*node->Value());
        }
        if (name == "isBoolean") {
            return leaf && std::holds_alternative<bool>(*node->Value());
        }
        if (name == "numChildren") {
            return static_cast<double>(node && !leaf ? node->GetChildren().size() : 0);
        }
        if (name == "hasChild" && args.size() == 1) {
            auto key = KeyOf(args[0]);
            // A key that cannot be used gives false here, whereas child() fails on it.
            return key && node && !leaf && node->Child(*key) != nullptr;
        }
        // Without arguments it is enough that the node exists and is not a leaf. With a list, each
        // key must be present and further children do no harm: ['a', 'b'] holds for a node with a,
        // b and c, but not for one with a alone.
        if (name == "hasChildren") {
            if (!node || leaf) {
                return false;
            }
            if (args.empty()) {
                return true;
            }
            const auto* keys = std::get_if<Values>(&args[0]);
            if (keys == nullptr) {
                return Invalid{};
            }
            for (const std::string& key : *keys) {
                if (!node->Child(key)) {
                    return false;
                }
            }
            return true;
        }
        return Invalid{};
    }

    static bool Truthy(const Value& v) {
        const bool* b = std::get_if<bool>(&v);
        return b != nullptr && *b;
    }

    // Compares two values, or fails where a comparison has no meaning. Null is handled before the
    // object types so that auth != null works. Values of different types are simply unequal: '1'
    // == 1 is false, not a failure.
    static Value Equal(const Value& a, const Value& b) {
        if (IsInvalid(a) || IsInvalid(b)) {
            return Invalid{};
        }
        const bool aNull = std::holds_alternative<std::monostate>(a);
        const bool bNull = std::holds_alternative<std::monostate>(b);
        if (aNull || bNull) {
            return aNull && bNull;
        }
        if (std::holds_alternative<AuthObject>(a) || std::holds_alternative<AuthObject>(b) ||
            std::holds_alternative<SnapshotRef>(a) || std::holds_alternative<SnapshotRef>(b)) {
            return Invalid{};
        }
        return a == b;
    }

    // The logical operators come first because they may skip their right side; the others need
    // both values. Arithmetic and ordering want two numbers or two texts, and a mixed pair such as
    // 'a' + 1 falls through to the failure at the end.
    Value Binary(const Ast& ast) {
        const std::string& op = ast.name;
        if (op == "&&") {
            Value left = Eval(*ast.args[0]);
            if (!Truthy(left)) {
                // A left side that is not true settles the result without evaluating the right
                // one, so a check such as data.exists() can guard what follows it. A failure is
                // passed on as such instead of becoming false.
                return IsInvalid(left) ? Value(Invalid{}) : Value(false);
            }
            Value right = Eval(*ast.args[1]);
            return std::holds_alternative<bool>(right) ? right : Value(Invalid{});
        }
        if (op == "||") {
            // Unlike with "&&", a failed left side does not decide the result: the right side is
            // still tried and its value is the answer.
            if (Truthy(Eval(*ast.args[0]))) {
                return true;
            }
            Value right = Eval(*ast.args[1]);
            return std::holds_alternative<bool>(right) ? right : Value(Invalid{});
        }
        Value left = Eval(*ast.args[0]);
        Value right = Eval(*ast.args[1]);
        if (op == "==") {
            return Equal(left, right);
        }
        if (op == "!=") {
            Value equal = Equal(left, right);
            // The failure must be passed on before the boolean is taken out, since std::get throws
            // on any other alternative.
            return IsInvalid(equal) ? equal : Value(!std::get<bool>(equal));
        }
        const double* x = std::get_if<double>(&left);
        const double* y = std::get_if<double>(&right);
        if (op == "+" && std::holds_alternative<std::string>(left) && std::holds_alternative<std::string>(right)) {
            return std::get<std::string>(left) + std::get<std::string>(right);
        }
        if (x != nullptr && y != nullptr) {
            if (op == "+")
                return *x + *y;
            if (op == "-")
                return *x - *y;
            if (op == "<")
                return *x < *y;
            if (op == "<=")
                return *x <= *y;
            if (op == ">")
                return *x > *y;
            if (op == ">=")
                return *x >= *y;
        }
        const auto* s = std::get_if<std::string>(&left);
        const auto* t = std::get_if<std::string>(&right);
        if (s != nullptr && t != nullptr) {
            // Texts are ordered character by character, not by numeric value, so '10' < '9' is
            // true.
            if (op == "<")
                return *s < *t;
            if (op == "<=")
                return *s <= *t;
            if (op == ">")
                return *s > *t;
            if (op == ">=")
                return *s >= *t;
        }
        return Invalid{};
    }

    const RuleContext& m_context;
};

}  // namespace

Result<RuleExpression> RuleExpression::Parse(std::string_view text) {
    Parser parser(text);
    Result<AstPtr> ast = parser.ParseAll();
    if (!ast) {
        // A short excerpt: a rule file may hold a rule of any length.
        constexpr std::size_t Excerpt = 60;
        // Up to 60 bytes are quoted whole; a rule of 61 shows its first 60 followed by "...".
        const std::string quoted =
            text.size() <= Excerpt ? std::string(text) : std::string(text.substr(0, Excerpt)) + "...";
        return Status::Error(ErrorCode::InvalidArgument, "Rule \"" + quoted + "\": " + ast.Message());
    }
    RuleExpression expression;
    expression.m_ast = ast.Value();
    expression.m_text = std::string(text);
    return expression;
}

// Builds the one-node tree directly, with the same text and literal that parsing "true" or "false"
// would give, and therefore has no error to report.
RuleExpression RuleExpression::Constant(bool value) {
    auto ast = std::make_shared<Ast>();
    ast->literal = value;
    RuleExpression expression;
    expression.m_ast = ast;
    expression.m_text = value ? "true" : "false";
    return expression;
}

bool RuleExpression::Evaluate(const RuleContext& context) const {
    // A default-constructed expression has no tree and refuses.
    if (!m_ast) {
        return false;
    }
    Evaluator evaluator(context);
    Value result = evaluator.Eval(*m_ast);
    const bool* b = std::get_if<bool>(&result);
    // Only boolean true grants: a rule that yields 1, the text 'true' or a snapshot counts as
    // false, just like a failed one.
    return b != nullptr && *b;
}

}  // namespace services
