#pragma once
// A cache of rendered textures that forgets entries unused for a while.

#include "platform/sdl/SdlHandles.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace engine::sdl {

struct CachedTexture {
    TextureHandle texture;
    int width = 0;
    int height = 0;
    std::uint64_t lastUsedFrame = 0;
};

class FrameCache {
public:
    // Entries not used during this many frames are released.
    static constexpr std::uint64_t EvictAfterFrames = 600;

    // The entry for `key` marked as used in `frame`, or null.
    CachedTexture* Find(const std::string& key, std::uint64_t frame) {
        const auto it = m_entries.find(key);
        if (it == m_entries.end()) {
            return nullptr;
        }
        it->second.lastUsedFrame = frame;
        return &it->second;
    }

    CachedTexture& Store(const std::string& key, CachedTexture entry, std::uint64_t frame) {
        entry.lastUsedFrame = frame;
        return m_entries.insert_or_assign(key, std::move(entry)).first->second;
    }

    void Evict(std::uint64_t frame) {
        std::erase_if(m_entries,
                      [frame](const auto& item) { return frame - item.second.lastUsedFrame > EvictAfterFrames; });
    }

    std::size_t Size() const { return m_entries.size(); }
    void Clear() { m_entries.clear(); }

private:
    std::unordered_map<std::string, CachedTexture> m_entries;
};

}  // namespace engine::sdl
