#pragma once
// Copying editor fields between two objects of the same type, and listing
// fields for tools.

#include "platform/engine/Fields.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

// Maps every object and component of a copied tree to its copy. Battles
// copy trees by the thousand: the pairs go into one flat list, sorted once
// the tree is copied and before anything is looked up.
class CloneMap {
public:
    void Add(const Object* original, Object* copy) { m_pairs.emplace_back(original, copy); }
    // Sorts for look-ups; call once every part is added.
    void Seal();
    // The copy of `original`, or null when it is not part of the copied tree.
    Object* Find(const Object* original) const;
    // Empty again, keeping its memory for the next copy.
    void Clear() {
        m_pairs.clear();
        m_sealed = false;
    }

private:
    std::vector<std::pair<const Object*, Object*>> m_pairs;
    bool m_sealed = false;
};

// Copies the editor fields of `source` into `target` (same type). Object
// references that point into the copied tree (keys of `map`) are re-pointed
// to the copy; all other references are kept.
void CopyFields(Component& source, Component& target, const CloneMap& map);
void CopyFields(Asset& source, Asset& target);

struct FieldInfo {
    std::string path;  // "m_skills", "m_drops/0/chance" style for nested fields
    std::string kind;  // "int", "float", "bool", "string", "color", "vec2", "vec3", "vec4",
                       // "enum", "list", "struct", "object", "asset"
};
std::vector<FieldInfo> ListFields(Component& component);
std::vector<FieldInfo> ListFields(Asset& asset);

}  // namespace engine
