#pragma once
// Base of data assets: JSON files with an "assetType" (item records, recipes,
// sprites, sound clips, sky materials). Loaded once and shared.

#include <string>

namespace engine {

class FieldVisitor;

class Asset {
public:
    virtual ~Asset() = default;
    virtual void VisitFields(FieldVisitor& /*visitor*/) {}

    // Resource path it was loaded from ("Items/Plasma_Rifle"), empty for inline assets.
    const std::string& ResourcePath() const { return m_resourcePath; }
    void SetResourcePath(std::string path) { m_resourcePath = std::move(path); }
    // The file name without extension, like the usual engine's asset name.
    std::string Name() const;

private:
    std::string m_resourcePath;
};

}  // namespace engine
