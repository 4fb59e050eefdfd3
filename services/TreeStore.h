#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "services/Node.h"
#include "services/Snapshot.h"
#include "services/SqlConnection.h"
#include "services/TreeLimits.h"
#include "services/api/ChildQuery.h"

namespace services {

struct TreeSql;

// A declared ordered index: the children of `parent` ordered by their child `child`.
struct IndexSpec {
    Path parent;
    std::string child;
};

// The tree on one storage connection. One row per leaf, keyed by its path, so
// a subtree is one range of the primary key; declared indexes keep one row
// per child of the indexed node so ordered queries read only their window.
class TreeStore {
public:
    TreeStore(SqlConnection& db, std::vector<IndexSpec> indexes);

    Result<NodePtr> Read(const Path& path);
    // Replaces the subtree at `path` (null deletes it); keeps indexes current.
    Status Write(const Path& path, const NodePtr& node);
    // Builds indexes that the rules declare but the file does not have yet,
    // and drops those no longer declared.
    Status SyncIndexes();
    // Answers from a declared index when there is one, else by reading the node.
    Result<NodePtr> Query(const Path& path, const ChildQuery& query);
    bool IsIndexed(const Path& path, const std::string& child) const;

    // While keeping (PostgreSQL only; SQLite writes at once), the leaves of
    // writes are sent together in one statement at the next read, index
    // update that reads or Flush; a failure of theirs shows there. Turning
    // it on or off drops writes not sent yet (the caller rolls them back).
    void KeepWrites(bool keep);
    Status Flush();

private:
    Status UpdateIndex(const IndexSpec& indexDef, const Path& path, const NodePtr& node);
    Status PutIndexRow(const std::string& parent, const std::string& child, const std::string& key,
                       const NodePtr& childNode);
    Status RecomputeIndexRow(const IndexSpec& indexDef, const std::string& key);
    Status BuildIndex(const IndexSpec& indexDef);
    Status InsertLeaves(std::string& prefix, const NodePtr& node);
    // The deletes and inserts of a write, a statement per leaf (SQLite; on PostgreSQL, of the root).
    Status WriteLeafByLeaf(const Path& path, std::string& prefix, const NodePtr& node);
    void Keep(const Path& path, const NodePtr& node);
    // The children of `path` in the order of the index window `sql` selects, with their subtrees.
    Result<NodePtr> ReadWindow(const Path& path, const std::string& sql, const ChildQuery& query);

    SqlConnection& m_db;
    const TreeSql* m_sql;  // this engine's statements
    std::vector<IndexSpec> m_indexes;
    struct KeptWrite {
        Path path;
        NodePtr node;  // null: removed
    };
    std::vector<KeptWrite> m_kept;  // no path in it is at or below another
    bool m_keeping = false;
};

// Path encoding of the leaf table: every key followed by '/'.
std::string EncodePath(const Path& path, std::size_t count);
inline std::string EncodePath(const Path& path) {
    return EncodePath(path, path.size());
}
// The smallest encoded path above every path inside `prefix`'s subtree.
std::string PrefixEnd(const std::string& prefix);

}  // namespace services
