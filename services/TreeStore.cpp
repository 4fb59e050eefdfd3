#include "services/TreeStore.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string_view>

#include <spdlog/spdlog.h>

#include "services/PgConnection.h"

namespace services {

// The SQL that differs between the engines. SQLite keeps a leaf's value in
// one column of any type; PostgreSQL in the typed column of its kind
// (value_int, value_real, value_text), and an index row's ordering value in
// a number and a text column.
struct TreeSql {
    int width;  // 1: one value column (SQLite); 3: typed columns (PostgreSQL)
    const char* selectAll;
    const char* selectLeaf;
    const char* selectRange;
    // The node and everything below it in one statement; null: a leaf
    // look-up first, then the range (SQLite, where both are local calls).
    const char* selectSubtree;
    const char* insertLeaf;
    const char* putIndexRow;
    const char* orderAtLeast;  // the query's lower bound, parameters ?3...
    const char* orderAtMost;   // the upper bound, after the lower bound's parameters
    const char* orderBy;
    int limitParameter;
    const char* windowOrder;  // the index row's columns in query order
    const char* leafColumns;  // a leaf's columns after its path, of the leaf table `l`
    // PostgreSQL, where each statement costs the server a round of work:
    // writes that touch no common node, in one statement: the subtrees they
    // replace (?1, ?2: arrays of the ranges), the plain values above them
    // (?3), and the leaves they insert (?4...). Null on SQLite.
    const char* flushWrites;

    static const TreeSql& For(SqlDialect dialect) {
        static constexpr TreeSql Sqlite{
            1,
            "SELECT path, kind, value FROM tree_leaf",
            "SELECT kind, value FROM tree_leaf WHERE path = ?1",
            "SELECT path, kind, value FROM tree_leaf WHERE path > ?1 AND path < ?2",
            nullptr,
            "INSERT INTO tree_leaf(path, kind, value) VALUES(?1, ?2, ?3)",
            "INSERT OR REPLACE INTO tree_index(parent, child, key, keysort, rank, value) VALUES(?1, ?2, ?3, ?4, ?5, "
            "?6)",
            " AND (rank, value) >= (?3, ?4)",
            " AND (rank, value) <= (?5, ?6)",
            " ORDER BY rank, value, keysort",
            7,
            "rank, value, keysort",
            "l.kind, l.value",
            nullptr};
        static constexpr TreeSql Postgres{
            3, "SELECT path, kind, value_int, value_real, value_text FROM tree_leaf",
            "SELECT kind, value_int, value_real, value_text FROM tree_leaf WHERE path = ?1",
            "SELECT path, kind, value_int, value_real, value_text FROM tree_leaf WHERE path > ?1 AND path < ?2",
            // Each statement is a round trip to the server.
            "SELECT path, kind, value_int, value_real, value_text FROM tree_leaf WHERE path >= ?1 AND path < ?2",
            "INSERT INTO tree_leaf(path, kind, value_int, value_real, value_text) VALUES(?1, ?2, ?3, ?4, ?5)",
            "INSERT INTO tree_index(parent, child, key, keysort, rank, value_num, value_text) "
            "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT(parent, child, key) DO UPDATE SET keysort = "
            "excluded.keysort, rank = excluded.rank, value_num = excluded.value_num, value_text = excluded.value_text",
            " AND (rank, value_num, value_text) >= (?3, ?4, ?5)", " AND (rank, value_num, value_text) <= (?6, ?7, ?8)",
            " ORDER BY rank, value_num, value_text, keysort", 9, "rank, value_num, value_text, keysort",
            "l.kind, l.value_int, l.value_real, l.value_text",
            // The insert waits for the deletes' counts, so it sees the old rows gone.
            "WITH gone AS (DELETE FROM tree_leaf AS t USING unnest(?1::text[], ?2::text[]) AS r(low, high) "
            "WHERE t.path >= r.low AND t.path < r.high RETURNING 1), "
            "above AS (DELETE FROM tree_leaf WHERE path = ANY(?3::text[]) RETURNING 1) "
            "INSERT INTO tree_leaf(path, kind, value_int, value_real, value_text) "
            "SELECT * FROM unnest(?4::text[], ?5::bigint[], ?6::bigint[], ?7::float8[], ?8::text[]) "
            "WHERE (SELECT COUNT(*) FROM gone) + (SELECT COUNT(*) FROM above) >= 0"};
        return dialect == SqlDialect::Postgres ? Postgres : Sqlite;
    }
    // Parameters an ordering value takes after its rank.
    int OrderWidth() const { return width == 1 ? 1 : 2; }
};

namespace {

constexpr int KindBool = 1;
constexpr int KindNumber = 2;
constexpr int KindText = 3;

enum Rank : int { RankMissing = 0, RankFalse = 1, RankTrue = 2, RankNumber = 3, RankText = 4, RankObject = 5 };

struct OrderValue {
    int rank = RankMissing;
    PlainValue value = std::int64_t{0};
};

OrderValue OrderOf(const NodePtr& childNode, const std::string& orderBy) {
    NodePtr node = childNode && !childNode->IsLeaf() ? childNode->Child(orderBy) : nullptr;
    if (!node) {
        return {};
    }
    if (!node->IsLeaf()) {
        return {RankObject, std::int64_t{0}};
    }
    const PlainValue& value = *node->Value();
    if (const auto* b = std::get_if<bool>(&value)) {
        return {*b ? RankTrue : RankFalse, std::int64_t{0}};
    }
    if (std::holds_alternative<std::string>(value)) {
        return {RankText, value};
    }
    return {RankNumber, value};
}

OrderValue OrderOfBound(const PlainValue& value) {
    if (const auto* b = std::get_if<bool>(&value)) {
        return {*b ? RankTrue : RankFalse, std::int64_t{0}};
    }
    if (std::holds_alternative<std::string>(value)) {
        return {RankText, value};
    }
    return {RankNumber, value};
}

double AsDouble(const PlainValue& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        return static_cast<double>(*i);
    }
    if (const auto* d = std::get_if<double>(&value)) {
        return *d;
    }
    return 0.0;
}

// -1, 0, 1 comparing two order values of the same rank family.
int CompareOrder(const OrderValue& a, const OrderValue& b) {
    if (a.rank != b.rank) {
        return a.rank < b.rank ? -1 : 1;
    }
    if (a.rank == RankNumber) {
        const double x = AsDouble(a.value);
        const double y = AsDouble(b.value);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (a.rank == RankText) {
        const auto& x = std::get<std::string>(a.value);
        const auto& y = std::get<std::string>(b.value);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    return 0;
}

std::string KeySort(const std::string& key) {
    std::int64_t number = 0;
    if (IsIntegerKey(key, &number)) {
        const auto biased = static_cast<std::uint32_t>(number + 2147483648LL);
        std::string sort(1, '\0');
        for (int shift = 24; shift >= 0; shift -= 8) {
            sort += static_cast<char>((biased >> shift) & 0xFF);
        }
        return sort;
    }
    return "\x01" + key;
}

void BindPlain(SqlStatement& statement, int index, const PlainValue& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        statement.Bind(index, *i);
    } else if (const auto* d = std::get_if<double>(&value)) {
        statement.Bind(index, *d);
    } else if (const auto* s = std::get_if<std::string>(&value)) {
        statement.Bind(index, std::string_view(*s));
    } else {
        statement.Bind(index, std::int64_t{std::get<bool>(value) ? 1 : 0});
    }
}

// A leaf value: one parameter on SQLite, one per typed column on PostgreSQL.
void BindLeaf(SqlStatement& statement, int index, const PlainValue& value, int width) {
    if (width == 1) {
        BindPlain(statement, index, value);
        return;
    }
    const int column = std::holds_alternative<double>(value) ? 1 : std::holds_alternative<std::string>(value) ? 2 : 0;
    BindPlain(statement, index + column, value);
}

// An ordering value: the value on SQLite; a number and a text on PostgreSQL.
void BindOrder(SqlStatement& statement, int index, const PlainValue& value, int width) {
    if (width == 1) {
        BindPlain(statement, index, value);
        return;
    }
    const auto* text = std::get_if<std::string>(&value);
    double number = 0.0;
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        number = static_cast<double>(*i);
    } else if (const auto* d = std::get_if<double>(&value)) {
        number = *d;
    }
    statement.Bind(index, text ? 0.0 : number);
    statement.Bind(index + 1, text ? std::string_view(*text) : std::string_view());
}

PlainValue ReadLeafValue(SqlStatement& statement, int kindColumn, int valueColumn, int width) {
    switch (statement.ColumnInt(kindColumn)) {
        case KindBool:
            return statement.ColumnInt(valueColumn) != 0;
        case KindNumber:
            if (statement.ColumnType(valueColumn) == ColumnKind::Integer) {
                return statement.ColumnInt(valueColumn);
            }
            return statement.ColumnDouble(width == 1 ? valueColumn : valueColumn + 1);
        default:
            return statement.ColumnText(width == 1 ? valueColumn : valueColumn + 2);
    }
}

int KindOf(const PlainValue& value) {
    return std::holds_alternative<bool>(value)          ? KindBool
           : std::holds_alternative<std::string>(value) ? KindText
                                                        : KindNumber;
}

bool HasNulText(const NodePtr& node) {
    if (node->IsLeaf()) {
        const auto* text = std::get_if<std::string>(&*node->Value());
        return text != nullptr && text->find('\0') != std::string::npos;
    }
    return std::any_of(node->GetChildren().begin(), node->GetChildren().end(),
                       [](const auto& child) { return HasNulText(child.second); });
}

// Leaves as the columns of PostgreSQL's one insert, in path order.
struct LeafArrays {
    PgArrayText paths, kinds, ints, reals, texts;

    void Add(std::string& prefix, const NodePtr& node) {
        if (!node->IsLeaf()) {
            for (const auto& [key, child] : node->GetChildren()) {
                const std::size_t size = prefix.size();
                prefix += key;
                prefix += '/';
                Add(prefix, child);
                prefix.resize(size);
            }
            return;
        }
        const PlainValue& value = *node->Value();
        paths.AddText(prefix);
        kinds.AddNumber(std::to_string(KindOf(value)));
        if (const auto* text = std::get_if<std::string>(&value)) {
            ints.AddNull();
            reals.AddNull();
            texts.AddText(*text);
            return;
        }
        if (const auto* number = std::get_if<double>(&value)) {
            char printed[32];
            std::snprintf(printed, sizeof printed, "%.17g", *number);  // round-trips every double
            ints.AddNull();
            reals.AddNumber(printed);
        } else {
            const auto* integer = std::get_if<std::int64_t>(&value);
            ints.AddNumber(std::to_string(integer ? *integer : std::int64_t{std::get<bool>(value) ? 1 : 0}));
            reals.AddNull();
        }
        texts.AddNull();
    }
};

// Collects leaf rows into a tree, then freezes it in key order.
struct NodeBuilder {
    std::optional<PlainValue> value;
    std::map<std::string, std::unique_ptr<NodeBuilder>> children;

    void Add(std::string_view relative, PlainValue leaf) {
        NodeBuilder* node = this;
        std::size_t start = 0;
        while (start < relative.size()) {
            const std::size_t end = relative.find('/', start);
            std::string key(relative.substr(start, end - start));
            auto& child = node->children[key];
            if (!child) {
                child = std::make_unique<NodeBuilder>();
            }
            node = child.get();
            start = end + 1;
        }
        node->value = std::move(leaf);
    }

    NodePtr Freeze() const {
        if (value) {
            return Node::Leaf(*value);
        }
        Node::Children frozen;
        frozen.reserve(children.size());
        for (const auto& [key, child] : children) {
            frozen.emplace_back(key, child->Freeze());
        }
        std::sort(frozen.begin(), frozen.end(), [](const auto& a, const auto& b) { return KeyLess(a.first, b.first); });
        return Node::Branch(std::move(frozen));
    }
};

}  // namespace

std::string EncodePath(const Path& path, std::size_t count) {
    std::string encoded;
    for (std::size_t i = 0; i < count && i < path.size(); ++i) {
        encoded += path[i];
        encoded += '/';
    }
    return encoded;
}

std::string PrefixEnd(const std::string& prefix) {
    std::string end = prefix;
    end.back() = static_cast<char>('/' + 1);
    return end;
}

TreeStore::TreeStore(SqlConnection& db, std::vector<IndexSpec> indexes)
    : m_db(db), m_sql(&TreeSql::For(db.Dialect())), m_indexes(std::move(indexes)) {}

bool TreeStore::IsIndexed(const Path& path, const std::string& child) const {
    return std::any_of(m_indexes.begin(), m_indexes.end(),
                       [&](const IndexSpec& indexDef) { return indexDef.parent == path && indexDef.child == child; });
}

Result<NodePtr> TreeStore::Read(const Path& path) {
    if (Status status = Flush(); !status) {
        return status;
    }
    const std::string prefix = EncodePath(path);
    NodeBuilder root;
    if (prefix.empty()) {
        auto rows = m_db.Prepare(m_sql->selectAll);
        while (rows->Step()) {
            root.Add(rows->ColumnText(0), ReadLeafValue(*rows, 1, 2, m_sql->width));
        }
        if (!rows->Error()) {
            return rows->Error();
        }
        return root.children.empty() ? NodePtr{} : root.Freeze();
    }
    if (m_sql->selectSubtree != nullptr) {
        auto rows = m_db.Prepare(m_sql->selectSubtree);
        rows->Bind(1, std::string_view(prefix)).Bind(2, std::string_view(PrefixEnd(prefix)));
        while (rows->Step()) {
            const std::string full = rows->ColumnText(0);
            if (full == prefix) {
                return Node::Leaf(ReadLeafValue(*rows, 1, 2, m_sql->width));  // a leaf has nothing below it
            }
            root.Add(std::string_view(full).substr(prefix.size()), ReadLeafValue(*rows, 1, 2, m_sql->width));
        }
        if (!rows->Error()) {
            return rows->Error();
        }
        return root.children.empty() ? NodePtr{} : root.Freeze();
    }
    {
        auto leaf = m_db.Prepare(m_sql->selectLeaf);
        leaf->Bind(1, std::string_view(prefix));
        if (leaf->Step()) {
            return Node::Leaf(ReadLeafValue(*leaf, 0, 1, m_sql->width));
        }
        if (!leaf->Error()) {
            return leaf->Error();
        }
    }
    auto rows = m_db.Prepare(m_sql->selectRange);
    rows->Bind(1, std::string_view(prefix)).Bind(2, std::string_view(PrefixEnd(prefix)));
    while (rows->Step()) {
        const std::string full = rows->ColumnText(0);
        root.Add(std::string_view(full).substr(prefix.size()), ReadLeafValue(*rows, 1, 2, m_sql->width));
    }
    if (!rows->Error()) {
        return rows->Error();
    }
    return root.children.empty() ? NodePtr{} : root.Freeze();
}

Status TreeStore::InsertLeaves(std::string& prefix, const NodePtr& node) {
    if (node->IsLeaf()) {
        auto insert = m_db.Prepare(m_sql->insertLeaf);
        const PlainValue& value = *node->Value();
        insert->Bind(1, std::string_view(prefix)).Bind(2, KindOf(value));
        BindLeaf(*insert, 3, value, m_sql->width);
        return insert->Run();
    }
    for (const auto& [key, child] : node->GetChildren()) {
        const std::size_t size = prefix.size();
        prefix += key;
        prefix += '/';
        Status status = InsertLeaves(prefix, child);
        prefix.resize(size);
        if (!status) {
            return status;
        }
    }
    return Status::Ok();
}

Status TreeStore::Write(const Path& path, const NodePtr& node) {
    std::string prefix = EncodePath(path);
    if (m_sql->flushWrites != nullptr && !prefix.empty()) {
        if (node && HasNulText(node)) {
            return Status::Error(ErrorCode::Storage, "Text with a NUL character cannot be stored on PostgreSQL");
        }
        Keep(path, node);
        if (!m_keeping) {
            if (Status status = Flush(); !status) {
                return status;
            }
        }
    } else {
        if (Status status = Flush(); !status) {
            return status;
        }
        if (Status status = WriteLeafByLeaf(path, prefix, node); !status) {
            return status;
        }
    }
    for (const IndexSpec& indexDef : m_indexes) {
        if (Status status = UpdateIndex(indexDef, path, node); !status) {
            return status;
        }
    }
    return Status::Ok();
}

void TreeStore::KeepWrites(bool keep) {
    m_keeping = keep && m_sql->flushWrites != nullptr;
    m_kept.clear();
}

void TreeStore::Keep(const Path& path, const NodePtr& node) {
    // Kept writes never nest, so each can be sent without regard to the
    // others: a write replaces those below it and goes into one above it.
    std::erase_if(m_kept, [&path](const KeptWrite& kept) { return IsPrefixOf(path, kept.path); });
    for (KeptWrite& kept : m_kept) {
        if (IsPrefixOf(kept.path, path)) {
            // Removing what is not there (below a plain value) changes nothing.
            if (node || NodeAt(kept.node, path, kept.path.size())) {
                kept.node = ReplaceAt(kept.node, path, kept.path.size(), node);
            }
            return;
        }
    }
    m_kept.push_back({path, node});
}

Status TreeStore::Flush() {
    if (m_kept.empty()) {
        return Status::Ok();
    }
    PgArrayText lows;
    PgArrayText highs;
    std::set<std::string> above;  // writes side by side share the nodes above them
    LeafArrays leaves;
    for (const KeptWrite& kept : m_kept) {
        std::string prefix = EncodePath(kept.path);
        lows.AddText(prefix);
        highs.AddText(PrefixEnd(prefix));
        if (kept.node) {
            // A plain value on the way down becomes a node with children.
            for (std::size_t count = 1; count < kept.path.size(); ++count) {
                above.insert(EncodePath(kept.path, count));
            }
            leaves.Add(prefix, kept.node);
        }
    }
    m_kept.clear();
    PgArrayText aboveText;
    for (const std::string& path : above) {
        aboveText.AddText(path);
    }
    auto flush = m_db.Prepare(m_sql->flushWrites);
    flush->Bind(1, std::string_view(lows.Take())).Bind(2, std::string_view(highs.Take()));
    flush->Bind(3, std::string_view(aboveText.Take())).Bind(4, std::string_view(leaves.paths.Take()));
    flush->Bind(5, std::string_view(leaves.kinds.Take())).Bind(6, std::string_view(leaves.ints.Take()));
    flush->Bind(7, std::string_view(leaves.reals.Take())).Bind(8, std::string_view(leaves.texts.Take()));
    return flush->Run();
}

Status TreeStore::WriteLeafByLeaf(const Path& path, std::string& prefix, const NodePtr& node) {
    if (prefix.empty()) {
        if (Status status = m_db.Prepare("DELETE FROM tree_leaf")->Run(); !status) {
            return status;
        }
    } else {
        auto remove = m_db.Prepare("DELETE FROM tree_leaf WHERE path >= ?1 AND path < ?2");
        remove->Bind(1, std::string_view(prefix)).Bind(2, std::string_view(PrefixEnd(prefix)));
        if (Status status = remove->Run(); !status) {
            return status;
        }
    }
    if (!node) {
        return Status::Ok();
    }
    // A plain value on the way down becomes a node with children.
    for (std::size_t count = 1; count < path.size(); ++count) {
        auto remove = m_db.Prepare("DELETE FROM tree_leaf WHERE path = ?1");
        remove->Bind(1, std::string_view(EncodePath(path, count)));
        if (Status status = remove->Run(); !status) {
            return status;
        }
    }
    return InsertLeaves(prefix, node);
}

Status TreeStore::PutIndexRow(const std::string& parent, const std::string& child, const std::string& key,
                              const NodePtr& childNode) {
    if (!childNode) {
        auto remove = m_db.Prepare("DELETE FROM tree_index WHERE parent = ?1 AND child = ?2 AND key = ?3");
        remove->Bind(1, std::string_view(parent)).Bind(2, std::string_view(child)).Bind(3, std::string_view(key));
        return remove->Run();
    }
    const OrderValue order = OrderOf(childNode, child);
    auto put = m_db.Prepare(m_sql->putIndexRow);
    put->Bind(1, std::string_view(parent)).Bind(2, std::string_view(child)).Bind(3, std::string_view(key));
    put->BindBlob(4, KeySort(key)).Bind(5, order.rank);
    BindOrder(*put, 6, order.value, m_sql->width);
    return put->Run();
}

Status TreeStore::RecomputeIndexRow(const IndexSpec& indexDef, const std::string& key) {
    Path childPath = indexDef.parent;
    childPath.push_back(key);
    const std::string childPrefix = EncodePath(childPath);
    // Only the ordering value matters, so read just that child (and whether the child exists at all).
    Path valuePath = childPath;
    valuePath.push_back(indexDef.child);
    Result<NodePtr> value = Read(valuePath);
    if (!value) {
        return value.GetStatus();
    }
    NodePtr stand;
    if (value.Value()) {
        stand = Node::Branch({{indexDef.child, value.Value()}});
    } else {
        auto exists = m_db.Prepare("SELECT 1 FROM tree_leaf WHERE path >= ?1 AND path < ?2 LIMIT 1");
        exists->Bind(1, std::string_view(childPrefix)).Bind(2, std::string_view(PrefixEnd(childPrefix)));
        if (exists->Step()) {
            stand = Node::Leaf(false);  // present, ordering child missing
        } else if (!exists->Error()) {
            return exists->Error();
        }
    }
    return PutIndexRow(EncodePath(indexDef.parent), indexDef.child, key, stand);
}

Status TreeStore::UpdateIndex(const IndexSpec& indexDef, const Path& path, const NodePtr& node) {
    if (path.size() > indexDef.parent.size()) {
        if (!IsPrefixOf(indexDef.parent, path)) {
            return Status::Ok();
        }
        // A write of the whole child, or of its ordering value, gives the row without a read.
        const std::size_t depth = indexDef.parent.size();
        const std::string& key = path[depth];
        if (path.size() == depth + 1) {
            return PutIndexRow(EncodePath(indexDef.parent), indexDef.child, key, node);
        }
        if (node && path[depth + 1] == indexDef.child) {
            NodePtr value = path.size() == depth + 2 ? node : Node::Branch({{"x", Node::Leaf(false)}});
            return PutIndexRow(EncodePath(indexDef.parent), indexDef.child, key,
                               Node::Branch({{indexDef.child, std::move(value)}}));
        }
        return RecomputeIndexRow(indexDef, key);
    }
    if (!IsPrefixOf(path, indexDef.parent)) {
        return Status::Ok();
    }
    const std::string parent = EncodePath(indexDef.parent);
    auto clear = m_db.Prepare("DELETE FROM tree_index WHERE parent = ?1 AND child = ?2");
    clear->Bind(1, std::string_view(parent)).Bind(2, std::string_view(indexDef.child));
    if (Status status = clear->Run(); !status) {
        return status;
    }
    NodePtr indexed = NodeAt(node, indexDef.parent, path.size());
    if (indexed && !indexed->IsLeaf()) {
        for (const auto& [key, child] : indexed->GetChildren()) {
            if (Status status = PutIndexRow(parent, indexDef.child, key, child); !status) {
                return status;
            }
        }
    }
    return Status::Ok();
}

Status TreeStore::BuildIndex(const IndexSpec& indexDef) {
    const std::string parent = EncodePath(indexDef.parent);
    auto clear = m_db.Prepare("DELETE FROM tree_index WHERE parent = ?1 AND child = ?2");
    clear->Bind(1, std::string_view(parent)).Bind(2, std::string_view(indexDef.child));
    if (Status status = clear->Run(); !status) {
        return status;
    }
    // One pass over the indexed node's leaves: collect each child's ordering value.
    std::vector<std::pair<std::string, NodePtr>> rows;
    {
        auto leaves = m_db.Prepare(m_sql->selectRange);
        leaves->Bind(1, std::string_view(parent))
            .Bind(2, std::string_view(parent.empty() ? "\xff" : PrefixEnd(parent)));
        const std::string orderPart = indexDef.child + "/";
        while (leaves->Step()) {
            const std::string full = leaves->ColumnText(0);
            std::string_view rest = std::string_view(full).substr(parent.size());
            const std::size_t slash = rest.find('/');
            std::string key(rest.substr(0, slash));
            std::string_view below = rest.substr(slash + 1);
            if (rows.empty() || rows.back().first != key) {
                rows.emplace_back(key, Node::Leaf(false));
            }
            if (below == orderPart) {
                rows.back().second =
                    Node::Branch({{indexDef.child, Node::Leaf(ReadLeafValue(*leaves, 1, 2, m_sql->width))}});
            } else if (below.substr(0, orderPart.size()) == orderPart) {
                rows.back().second = Node::Branch({{indexDef.child, Node::Branch({{"x", Node::Leaf(false)}})}});
            }
        }
        if (!leaves->Error()) {
            return leaves->Error();
        }
    }
    for (const auto& [key, stand] : rows) {
        if (Status status = PutIndexRow(parent, indexDef.child, key, stand); !status) {
            return status;
        }
    }
    auto record = m_db.Prepare("INSERT INTO tree_index_spec(parent, child) VALUES(?1, ?2) ON CONFLICT DO NOTHING");
    record->Bind(1, std::string_view(parent)).Bind(2, std::string_view(indexDef.child));
    spdlog::info("Built the index of {} by {} ({} children)", PathToText(indexDef.parent), indexDef.child, rows.size());
    return record->Run();
}

Status TreeStore::SyncIndexes() {
    std::vector<std::pair<std::string, std::string>> recorded;
    {
        auto specs = m_db.Prepare("SELECT parent, child FROM tree_index_spec");
        while (specs->Step()) {
            recorded.emplace_back(specs->ColumnText(0), specs->ColumnText(1));
        }
    }
    for (const IndexSpec& indexDef : m_indexes) {
        const auto entry = std::make_pair(EncodePath(indexDef.parent), indexDef.child);
        if (std::find(recorded.begin(), recorded.end(), entry) == recorded.end()) {
            if (Status status = BuildIndex(indexDef); !status) {
                return status;
            }
        }
    }
    for (const auto& [parent, child] : recorded) {
        // Named captures: clang 14 (the fuzz build) cannot capture structured bindings.
        const bool declared =
            std::any_of(m_indexes.begin(), m_indexes.end(),
                        [&recordedParent = parent, &recordedChild = child](const IndexSpec& indexDef) {
                            return EncodePath(indexDef.parent) == recordedParent && indexDef.child == recordedChild;
                        });
        if (!declared) {
            auto drop = m_db.Prepare("DELETE FROM tree_index WHERE parent = ?1 AND child = ?2");
            drop->Bind(1, std::string_view(parent)).Bind(2, std::string_view(child));
            auto forget = m_db.Prepare("DELETE FROM tree_index_spec WHERE parent = ?1 AND child = ?2");
            forget->Bind(1, std::string_view(parent)).Bind(2, std::string_view(child));
            if (Status status = drop->Run(); !status) {
                return status;
            }
            if (Status status = forget->Run(); !status) {
                return status;
            }
        }
    }
    return Status::Ok();
}

Result<NodePtr> TreeStore::ReadWindow(const Path& path, const std::string& sql, const ChildQuery& query) {
    const int width = m_sql->OrderWidth();
    auto select = m_db.Prepare(sql);
    const std::string parent = EncodePath(path);
    select->Bind(1, std::string_view(parent)).Bind(2, std::string_view(query.orderByChild));
    if (query.startAt) {
        const OrderValue bound = OrderOfBound(*query.startAt);
        select->Bind(3, bound.rank);
        BindOrder(*select, 4, bound.value, m_sql->width);
    }
    if (query.endAt) {
        const OrderValue bound = OrderOfBound(*query.endAt);
        select->Bind(4 + width, bound.rank);
        BindOrder(*select, 5 + width, bound.value, m_sql->width);
    }
    if (query.limitToFirst) {
        select->Bind(m_sql->limitParameter, static_cast<std::int64_t>(*query.limitToFirst));
    }
    // Rows come child by child, in window order, each child's leaves in path order.
    Node::Children results;
    std::string key;
    std::string childPrefix;
    NodeBuilder child;
    auto finish = [&] {
        if (!key.empty()) {
            results.emplace_back(key, child.Freeze());
        }
    };
    while (select->Step()) {
        std::string rowKey = select->ColumnText(0);
        if (rowKey != key || key.empty()) {
            finish();
            key = std::move(rowKey);
            childPrefix = parent + key + "/";
            child = NodeBuilder();
        }
        const std::string full = select->ColumnText(1);
        child.Add(std::string_view(full).substr(childPrefix.size()), ReadLeafValue(*select, 2, 3, m_sql->width));
    }
    if (!select->Error()) {
        return select->Error();
    }
    finish();
    return Node::Branch(std::move(results), false);
}

Result<NodePtr> TreeStore::Query(const Path& path, const ChildQuery& query) {
    if (Status status = Flush(); !status) {
        return status;
    }
    if (IsIndexed(path, query.orderByChild)) {
        // The window of the index, joined to the leaves of its children: one statement, one snapshot.
        std::string sql = "SELECT w.key, l.path, ";
        sql += m_sql->leafColumns;
        sql += " FROM (SELECT key, ";
        sql += m_sql->windowOrder;
        sql += " FROM tree_index WHERE parent = ?1 AND child = ?2";
        if (query.startAt) {
            sql += m_sql->orderAtLeast;
        }
        if (query.endAt) {
            sql += m_sql->orderAtMost;
        }
        sql += m_sql->orderBy;
        if (query.limitToFirst) {
            sql += " LIMIT ?" + std::to_string(m_sql->limitParameter);
        }
        sql += ") AS w JOIN tree_leaf AS l ON l.path >= ?1 || w.key || '/' AND l.path < ?1 || w.key || '0' ORDER BY ";
        std::string_view order = m_sql->windowOrder;
        for (std::size_t start = 0; start < order.size();) {
            const std::size_t end = std::min(order.find(", ", start), order.size());
            sql += "w.";
            sql += order.substr(start, end - start);
            sql += ", ";
            start = end + 2;
        }
        sql += "l.path";
        return ReadWindow(path, sql, query);
    }
    spdlog::info("Query of {} by {} has no declared index; reading the whole node", PathToText(path),
                 query.orderByChild);
    Result<NodePtr> node = Read(path);
    if (!node) {
        return node;
    }
    if (!node.Value() || node.Value()->IsLeaf()) {
        return NodePtr{};
    }
    Node::Children results;
    struct Entry {
        OrderValue order;
        std::string key;
        NodePtr node;
    };
    std::vector<Entry> entries;
    for (const auto& [key, child] : node.Value()->GetChildren()) {
        Entry entry{OrderOf(child, query.orderByChild), key, child};
        if (query.startAt && CompareOrder(entry.order, OrderOfBound(*query.startAt)) < 0) {
            continue;
        }
        if (query.endAt && CompareOrder(entry.order, OrderOfBound(*query.endAt)) > 0) {
            continue;
        }
        entries.push_back(std::move(entry));
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const int order = CompareOrder(a.order, b.order);
        return order != 0 ? order < 0 : KeyLess(a.key, b.key);
    });
    if (query.limitToFirst && entries.size() > *query.limitToFirst) {
        entries.resize(*query.limitToFirst);
    }
    for (Entry& entry : entries) {
        results.emplace_back(entry.key, entry.node);
    }
    return Node::Branch(std::move(results), false);
}

}  // namespace services
