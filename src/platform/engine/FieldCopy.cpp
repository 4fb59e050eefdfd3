#include "platform/engine/FieldCopy.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <typeinfo>
#include <variant>

#include "services/Assert.h"

namespace engine {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string result = (status == 0 && name) ? name : type.name();
    std::free(name);
    return result;
}

std::string Asset::Name() const {
    const auto slash = m_resourcePath.find_last_of('/');
    return slash == std::string::npos ? m_resourcePath : m_resourcePath.substr(slash + 1);
}

void CloneMap::Seal() {
    std::sort(m_pairs.begin(), m_pairs.end());
    m_sealed = true;
}

Object* CloneMap::Find(const Object* original) const {
    STARSQUAD_ASSERT(m_sealed || m_pairs.empty(), "a copy is looked up before it is complete");
    const auto at = std::lower_bound(m_pairs.begin(), m_pairs.end(), original,
                                     [](const auto& pair, const Object* key) { return pair.first < key; });
    return at != m_pairs.end() && at->first == original ? at->second : nullptr;
}

namespace {

// A reference into the copied tree points at the copy; any other is kept.
Object* Repointed(const CloneMap* map, Object* target) {
    if (map && target) {
        if (Object* copy = map->Find(target)) {
            return copy;
        }
    }
    return target;
}

// An asset field of the source, read in place like a string.
struct AssetField {
    const void* field = nullptr;
    const std::type_info* type = nullptr;
};

// Strings and assets are read where they stand in the source, which the copy
// does not change: the tape copies each one once, into the target.
using TapeValue = std::variant<int, float, bool, const std::string*, Color, glm::vec2, glm::vec3, glm::vec4,
                               std::size_t, Object*, AssetField>;

// Records every field value in visiting order.
class TapeWriter final : public FieldVisitor {
public:
    explicit TapeWriter(std::vector<TapeValue>& out) : tape(out) {}
    std::vector<TapeValue>& tape;

    void Visit(std::string_view, int& v) override { tape.emplace_back(v); }
    void Visit(std::string_view, float& v) override { tape.emplace_back(v); }
    void Visit(std::string_view, bool& v) override { tape.emplace_back(v); }
    void Visit(std::string_view, std::string& v) override { tape.emplace_back(&v); }
    void Visit(std::string_view, Color& v) override { tape.emplace_back(v); }
    void Visit(std::string_view, glm::vec2& v) override { tape.emplace_back(v); }
    void Visit(std::string_view, glm::vec3& v) override { tape.emplace_back(v); }
    void Visit(std::string_view, glm::vec4& v) override { tape.emplace_back(v); }
    void VisitEnum(std::string_view, EnumAccess& e) override { tape.emplace_back(e.Get()); }
    void VisitList(std::string_view, ListAccess& list) override {
        tape.emplace_back(list.Size());
        for (std::size_t i = 0; i < list.Size(); ++i) {
            list.VisitElement(*this, i);
        }
    }
    void VisitStruct(std::string_view, StructAccess& s) override { s.VisitFields(*this); }
    void VisitObjectRef(std::string_view, ObjectRefAccess& r) override { tape.emplace_back(r.Get()); }
    void VisitAssetRef(std::string_view, AssetRefAccess& r) override {
        tape.emplace_back(AssetField{r.Field(), &r.AssetType()});
    }
};

// Plays a tape back into an object of the same type.
class TapeReader final : public FieldVisitor {
public:
    TapeReader(const std::vector<TapeValue>& tape, const CloneMap* map) : m_tape(tape), m_map(map) {}

    void Visit(std::string_view, int& v) override { Take(v); }
    void Visit(std::string_view, float& v) override { Take(v); }
    void Visit(std::string_view, bool& v) override { Take(v); }
    void Visit(std::string_view, std::string& v) override {
        const std::string* source = nullptr;
        Take(source);
        if (source != nullptr) {
            v = *source;
        }
    }
    void Visit(std::string_view, Color& v) override { Take(v); }
    void Visit(std::string_view, glm::vec2& v) override { Take(v); }
    void Visit(std::string_view, glm::vec3& v) override { Take(v); }
    void Visit(std::string_view, glm::vec4& v) override { Take(v); }
    void VisitEnum(std::string_view, EnumAccess& e) override {
        int v = e.Get();
        Take(v);
        e.Set(v);
    }
    void VisitList(std::string_view, ListAccess& list) override {
        std::size_t size = 0;
        Take(size);
        list.Resize(size);
        for (std::size_t i = 0; i < size; ++i) {
            list.VisitElement(*this, i);
        }
    }
    void VisitStruct(std::string_view, StructAccess& s) override { s.VisitFields(*this); }
    void VisitObjectRef(std::string_view, ObjectRefAccess& r) override {
        Object* target = nullptr;
        Take(target);
        r.Set(Repointed(m_map, target));
    }
    void VisitAssetRef(std::string_view, AssetRefAccess& r) override {
        AssetField source;
        Take(source);
        if (source.field == nullptr || !r.AssignFrom(source.field, *source.type)) {
            r.Set(nullptr);
        }
    }

private:
    template <class T>
    void Take(T& out) {
        if (m_next < m_tape.size()) {
            if (const T* v = std::get_if<T>(&m_tape[m_next])) {
                out = *v;
            }
            ++m_next;
        }
    }
    const std::vector<TapeValue>& m_tape;
    const CloneMap* m_map;
    std::size_t m_next = 0;
};

// Copies a component's fields in one pass over the target: each field the
// target visits is read at the same place in the source, an object of the
// same type (list elements at the same place in the source's list). A field
// that is not inside the object (a VisitFields that visits a local or another
// object's member) or a std::vector<bool> makes it give up, and the tape then
// copies every field again.
class InPlaceCopier final : public FieldVisitor {
public:
    InPlaceCopier(const void* source, void* target, std::size_t size, const CloneMap& map)
        : m_region{static_cast<const std::byte*>(source), static_cast<std::byte*>(target), size}, m_map(map) {}
    bool GaveUp() const { return m_gaveUp; }

    void Visit(std::string_view, int& v) override { Copy(v); }
    void Visit(std::string_view, float& v) override { Copy(v); }
    void Visit(std::string_view, bool& v) override { Copy(v); }
    void Visit(std::string_view, std::string& v) override { Copy(v); }
    void Visit(std::string_view, Color& v) override { Copy(v); }
    void Visit(std::string_view, glm::vec2& v) override { Copy(v); }
    void Visit(std::string_view, glm::vec3& v) override { Copy(v); }
    void Visit(std::string_view, glm::vec4& v) override { Copy(v); }
    void VisitEnum(std::string_view, EnumAccess& e) override {
        if (const std::byte* source = SourceOf(e.Field())) {
            e.AssignFrom(source);
        }
    }
    void VisitList(std::string_view, ListAccess& list) override {
        const std::byte* source = SourceOf(list.Field());
        ListAccess::Elements elements;
        if (source == nullptr || !list.ResizeLike(source, elements)) {
            m_gaveUp = true;
            return;
        }
        const Region outer = m_region;
        m_region = {elements.source, elements.target, elements.bytes};
        for (std::size_t i = 0; i < list.Size() && !m_gaveUp; ++i) {
            list.VisitElement(*this, i);
        }
        m_region = outer;
    }
    void VisitStruct(std::string_view, StructAccess& s) override { s.VisitFields(*this); }
    void VisitObjectRef(std::string_view, ObjectRefAccess& r) override {
        if (const std::byte* source = SourceOf(r.Field())) {
            r.Set(Repointed(&m_map, r.GetFrom(source)));
        }
    }
    void VisitAssetRef(std::string_view, AssetRefAccess& r) override {
        if (const std::byte* source = SourceOf(r.Field())) {
            r.AssignFrom(source, r.AssetType());
        }
    }

private:
    // The memory being copied: the object, or the elements of a list in it.
    struct Region {
        const std::byte* source;
        std::byte* target;
        std::size_t bytes;
    };

    template <class T>
    void Copy(T& v) {
        if (const std::byte* source = SourceOf(&v)) {
            v = *reinterpret_cast<const T*>(source);
        }
    }
    // The source of a target field, or null (and giving up) when the field
    // does not start inside the region: nothing outside it can.
    const std::byte* SourceOf(const void* field) {
        const auto at = reinterpret_cast<std::uintptr_t>(field);
        const auto begin = reinterpret_cast<std::uintptr_t>(m_region.target);
        if (m_gaveUp || at < begin || at - begin >= m_region.bytes) {
            m_gaveUp = true;
            return nullptr;
        }
        return m_region.source + (at - begin);
    }

    Region m_region;
    const CloneMap& m_map;
    bool m_gaveUp = false;
};

enum class InPlaceCopy { Done, NotTried, GaveUp };

// Done when the fast copy did the whole job; tried only when the target was
// made knowing its type and the source is of that type.
InPlaceCopy CopyInPlace(Component& source, Component& target, const CloneMap& map) {
    using detail::ComponentAccess;
    const std::uint32_t size = ComponentAccess::ObjectSize(target);
    if (size == 0 || ComponentAccess::TypeId(source) != ComponentAccess::TypeId(target)) {
        return InPlaceCopy::NotTried;
    }
    InPlaceCopier copier(dynamic_cast<const void*>(&source), dynamic_cast<void*>(&target), size, map);
    target.VisitFields(copier);
    return copier.GaveUp() ? InPlaceCopy::GaveUp : InPlaceCopy::Done;
}

// Copies run by the thousand in a battle: each thread keeps one tape and
// reuses its memory. A copy that starts inside another (a field hook that
// copies) gets a tape of its own.
class ReusedTape {
public:
    ReusedTape() : m_tape(std::move(Spare())) { m_tape.clear(); }
    ~ReusedTape() {
        m_tape.clear();
        Spare() = std::move(m_tape);
    }
    ReusedTape(const ReusedTape&) = delete;
    ReusedTape& operator=(const ReusedTape&) = delete;
    std::vector<TapeValue>& Get() { return m_tape; }

private:
    static std::vector<TapeValue>& Spare() {
        thread_local std::vector<TapeValue> spare;
        return spare;
    }
    std::vector<TapeValue> m_tape;
};

class Lister final : public FieldVisitor {
public:
    std::vector<FieldInfo> fields;

    void Visit(std::string_view n, int&) override { Add(n, "int"); }
    void Visit(std::string_view n, float&) override { Add(n, "float"); }
    void Visit(std::string_view n, bool&) override { Add(n, "bool"); }
    void Visit(std::string_view n, std::string&) override { Add(n, "string"); }
    void Visit(std::string_view n, Color&) override { Add(n, "color"); }
    void Visit(std::string_view n, glm::vec2&) override { Add(n, "vec2"); }
    void Visit(std::string_view n, glm::vec3&) override { Add(n, "vec3"); }
    void Visit(std::string_view n, glm::vec4&) override { Add(n, "vec4"); }
    void VisitEnum(std::string_view n, EnumAccess&) override { Add(n, "enum"); }
    void VisitList(std::string_view n, ListAccess&) override { Add(n, "list"); }
    void VisitStruct(std::string_view n, StructAccess& s) override {
        Add(n, "struct");
        const std::string saved = m_prefix;
        m_prefix += std::string(n) + "/";
        s.VisitFields(*this);
        m_prefix = saved;
    }
    void VisitObjectRef(std::string_view n, ObjectRefAccess&) override { Add(n, "object"); }
    void VisitAssetRef(std::string_view n, AssetRefAccess&) override { Add(n, "asset"); }

private:
    void Add(std::string_view name, const char* kind) { fields.push_back({m_prefix + std::string(name), kind}); }
    std::string m_prefix;
};

}  // namespace

void CopyFields(Component& source, Component& target, const CloneMap& map) {
    const InPlaceCopy fast = CopyInPlace(source, target, map);
    if (fast == InPlaceCopy::Done) {
        return;
    }
    // The one-pass copy is what keeps battles fast: a type that silently
    // loses it (a field moved outside the object) must say so instead.
    STARSQUAD_ASSERT(fast == InPlaceCopy::NotTried,
                     "a component lost its one-pass copy: keep its fields inside the object or declare CopiedByTape");
    ReusedTape tape;
    TapeWriter writer(tape.Get());
    source.VisitFields(writer);
    TapeReader reader(tape.Get(), &map);
    target.VisitFields(reader);
}

void CopyFields(Asset& source, Asset& target) {
    ReusedTape tape;
    TapeWriter writer(tape.Get());
    source.VisitFields(writer);
    TapeReader reader(tape.Get(), nullptr);
    target.VisitFields(reader);
}

std::vector<FieldInfo> ListFields(Component& component) {
    Lister lister;
    component.VisitFields(lister);
    return lister.fields;
}

std::vector<FieldInfo> ListFields(Asset& asset) {
    Lister lister;
    asset.VisitFields(lister);
    return lister.fields;
}

}  // namespace engine
