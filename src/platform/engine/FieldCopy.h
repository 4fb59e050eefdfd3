#pragma once
// Copying editor fields between two objects of the same type, and listing
// fields for tools.

#include "platform/engine/Fields.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Maps every object and component of a copied tree to its copy.
using CloneMap = std::unordered_map<const Object*, Object*>;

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
