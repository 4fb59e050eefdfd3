#pragma once
// Editor fields. Each component or data asset lists its fields once, by their
// code names, in `VisitFields`:
//
//   void VisitFields(FieldVisitor& v) override {
//       v.Field("m_ID", m_ID);
//       v.Field("m_rarity", m_rarity);        // enum, needs EnumTraits
//       v.Field("m_skills", m_skills);        // std::vector<Handle<Skill>>
//       v.Field("m_icon", m_icon);            // std::shared_ptr<Sprite>
//   }
//
// The same list serves loading from JSON, copying on Instantiate (with
// references inside the copy re-pointed into it) and listing fields for tools.

#include "platform/engine/Asset.h"
#include "platform/engine/FrontEnd.h"
#include "platform/engine/Handle.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Object;
class GameObject;
class Component;

struct EnumEntry {
    std::string_view name;
    int value;
};

// Specialise for every enum used as a field:
//   template <> struct engine::EnumTraits<ItemRarity> {
//       static constexpr EnumEntry Entries[] = {{"Common", 0}, {"Rare", 1}};
//   };
template <class E>
struct EnumTraits;

class EnumAccess {
public:
    virtual ~EnumAccess() = default;
    virtual int Get() const = 0;
    virtual void Set(int value) = 0;
    virtual std::span<const EnumEntry> Entries() const = 0;
    // For copies between two objects of one type: the field itself, and
    // assigning from the same field of the other object.
    virtual const void* Field() const = 0;
    virtual void AssignFrom(const void* field) = 0;
};

class FieldVisitor;

class ListAccess {
public:
    virtual ~ListAccess() = default;
    virtual std::size_t Size() const = 0;
    virtual void Resize(std::size_t size) = 0;
    // Visits element `index` as a field with an empty name.
    virtual void VisitElement(FieldVisitor& visitor, std::size_t index) = 0;

    // For copies between two objects of one type: the list itself, and
    // resizing to the size of `field` (the same list of the other object),
    // giving both lists' element memory. False for std::vector<bool>, whose
    // elements have no address.
    struct Elements {
        const std::byte* source = nullptr;
        std::byte* target = nullptr;
        std::size_t bytes = 0;
    };
    virtual const void* Field() const = 0;
    virtual bool ResizeLike(const void* field, Elements& elements) = 0;
};

class StructAccess {
public:
    virtual ~StructAccess() = default;
    virtual void VisitFields(FieldVisitor& visitor) = 0;
};

// A reference to a scene object or a component of a given type.
class ObjectRefAccess {
public:
    virtual ~ObjectRefAccess() = default;
    virtual Object* Get() const = 0;
    // Points the field at `target` (an object, or a component): for a component
    // field the component of the field's type on that object. False if the
    // object has none.
    virtual bool Set(Object* target) = 0;
    virtual bool WantsComponent() const = 0;
    virtual std::string TypeName() const = 0;
    // A setter that stays valid as long as the field itself (for deferred resolution).
    virtual std::function<bool(Object*)> Setter() = 0;
    // For copies between two objects of one type: the field itself, and what
    // the same field of the other object points at.
    virtual const void* Field() const = 0;
    virtual Object* GetFrom(const void* field) const = 0;
};

class AssetRefAccess {
public:
    virtual ~AssetRefAccess() = default;
    virtual std::shared_ptr<Asset> Get() const = 0;
    virtual bool Set(const std::shared_ptr<Asset>& asset) = 0;
    virtual std::string TypeName() const = 0;
    virtual std::function<bool(const std::shared_ptr<Asset>&)> Setter() = 0;
    // For copies between two objects of one type: the field itself, its
    // asset type, and assigning from such a field (false when the type differs).
    virtual const void* Field() const = 0;
    virtual const std::type_info& AssetType() const = 0;
    virtual bool AssignFrom(const void* field, const std::type_info& type) = 0;
};

std::string DemangledName(const std::type_info& type);

template <class T>
concept HasVisitFields = requires(T& t, FieldVisitor& v) {
    t.VisitFields(v);
};

template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsAssetPtr : std::false_type {};
template <class T>
requires std::is_base_of_v<Asset, T>
struct IsAssetPtr<std::shared_ptr<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Visit(std::string_view name, int& value) = 0;
    virtual void Visit(std::string_view name, float& value) = 0;
    virtual void Visit(std::string_view name, bool& value) = 0;
    virtual void Visit(std::string_view name, std::string& value) = 0;
    virtual void Visit(std::string_view name, Color& value) = 0;
    virtual void Visit(std::string_view name, glm::vec2& value) = 0;
    virtual void Visit(std::string_view name, glm::vec3& value) = 0;
    virtual void Visit(std::string_view name, glm::vec4& value) = 0;
    virtual void VisitEnum(std::string_view name, EnumAccess& value) = 0;
    virtual void VisitList(std::string_view name, ListAccess& list) = 0;
    virtual void VisitStruct(std::string_view name, StructAccess& value) = 0;
    virtual void VisitObjectRef(std::string_view name, ObjectRefAccess& ref) = 0;
    virtual void VisitAssetRef(std::string_view name, AssetRefAccess& ref) = 0;

    template <class T>
    void Field(std::string_view name, T& value);
};

// ---- adapters -----------------------------------------------------------------

template <class E>
class EnumAccessImpl final : public EnumAccess {
public:
    explicit EnumAccessImpl(E& value) : m_value(value) {}
    int Get() const override { return static_cast<int>(m_value); }
    void Set(int value) override { m_value = static_cast<E>(value); }
    std::span<const EnumEntry> Entries() const override { return EnumTraits<E>::Entries; }
    const void* Field() const override { return &m_value; }
    void AssignFrom(const void* field) override { m_value = *static_cast<const E*>(field); }

private:
    E& m_value;
};

template <class T>
class ListAccessImpl final : public ListAccess {
public:
    explicit ListAccessImpl(std::vector<T>& list) : m_list(list) {}
    std::size_t Size() const override { return m_list.size(); }
    void Resize(std::size_t size) override { m_list.resize(size); }
    void VisitElement(FieldVisitor& visitor, std::size_t index) override;
    const void* Field() const override { return &m_list; }
    bool ResizeLike(const void* field, Elements& elements) override {
        if constexpr (std::is_same_v<T, bool>) {
            return false;
        } else {
            const auto& source = *static_cast<const std::vector<T>*>(field);
            m_list.resize(source.size());
            elements = {reinterpret_cast<const std::byte*>(source.data()), reinterpret_cast<std::byte*>(m_list.data()),
                        source.size() * sizeof(T)};
            return true;
        }
    }

private:
    std::vector<T>& m_list;
};

template <class T>
class StructAccessImpl final : public StructAccess {
public:
    explicit StructAccessImpl(T& value) : m_value(value) {}
    void VisitFields(FieldVisitor& visitor) override { m_value.VisitFields(visitor); }

private:
    T& m_value;
};

// Resolves an object or component to what a Handle<T> field wants.
template <class T>
T* ResolveRefTarget(Object* target);

template <class T>
class ObjectRefAccessImpl final : public ObjectRefAccess {
public:
    explicit ObjectRefAccessImpl(Handle<T>& handle) : m_handle(handle) {}
    Object* Get() const override { return m_handle.Get(); }
    bool Set(Object* target) override { return Assign(m_handle, target); }
    bool WantsComponent() const override { return !std::is_same_v<T, GameObject>; }
    std::string TypeName() const override { return DemangledName(typeid(T)); }
    std::function<bool(Object*)> Setter() override {
        Handle<T>* field = &m_handle;
        return [field](Object* target) { return Assign(*field, target); };
    }
    const void* Field() const override { return &m_handle; }
    Object* GetFrom(const void* field) const override { return static_cast<const Handle<T>*>(field)->Get(); }

private:
    static bool Assign(Handle<T>& handle, Object* target) {
        if (!target) {
            handle = nullptr;
            return true;
        }
        T* resolved = ResolveRefTarget<T>(target);
        handle = resolved;
        return resolved != nullptr;
    }
    Handle<T>& m_handle;
};

template <class T>
class AssetRefAccessImpl final : public AssetRefAccess {
public:
    explicit AssetRefAccessImpl(std::shared_ptr<T>& ptr) : m_ptr(ptr) {}
    std::shared_ptr<Asset> Get() const override { return m_ptr; }
    bool Set(const std::shared_ptr<Asset>& asset) override { return Assign(m_ptr, asset); }
    std::string TypeName() const override { return DemangledName(typeid(T)); }
    std::function<bool(const std::shared_ptr<Asset>&)> Setter() override {
        std::shared_ptr<T>* field = &m_ptr;
        return [field](const std::shared_ptr<Asset>& asset) { return Assign(*field, asset); };
    }
    const void* Field() const override { return &m_ptr; }
    const std::type_info& AssetType() const override { return typeid(T); }
    bool AssignFrom(const void* field, const std::type_info& type) override {
        if (type != typeid(T)) {
            return false;
        }
        m_ptr = *static_cast<const std::shared_ptr<T>*>(field);
        return true;
    }

private:
    static bool Assign(std::shared_ptr<T>& ptr, const std::shared_ptr<Asset>& asset) {
        if (!asset) {
            ptr.reset();
            return true;
        }
        auto typed = std::dynamic_pointer_cast<T>(asset);
        ptr = typed;
        return typed != nullptr;
    }
    std::shared_ptr<T>& m_ptr;
};

template <class T>
void FieldVisitor::Field(std::string_view name, T& value) {
    if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
                  std::is_same_v<T, std::string> || std::is_same_v<T, Color> || std::is_same_v<T, glm::vec2> ||
                  std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>) {
        Visit(name, value);
    } else if constexpr (std::is_enum_v<T>) {
        EnumAccessImpl<T> access(value);
        VisitEnum(name, access);
    } else if constexpr (IsHandle<T>::value) {
        ObjectRefAccessImpl<typename IsHandle<T>::Target> access(value);
        VisitObjectRef(name, access);
    } else if constexpr (IsAssetPtr<T>::value) {
        AssetRefAccessImpl<typename IsAssetPtr<T>::Target> access(value);
        VisitAssetRef(name, access);
    } else if constexpr (IsVector<T>::value) {
        ListAccessImpl<typename IsVector<T>::Element> access(value);
        VisitList(name, access);
    } else if constexpr (HasVisitFields<T>) {
        StructAccessImpl<T> access(value);
        VisitStruct(name, access);
    } else {
        static_assert(sizeof(T) == 0, "unsupported field type");
    }
}

template <class T>
void ListAccessImpl<T>::VisitElement(FieldVisitor& visitor, std::size_t index) {
    if constexpr (std::is_same_v<T, bool>) {
        // std::vector<bool> has no addressable elements.
        bool element = m_list[index];
        visitor.Field("", element);
        m_list[index] = element;
    } else {
        visitor.Field("", m_list[index]);
    }
}

}  // namespace engine

#include "platform/engine/GameObject.h"

namespace engine {

template <class T>
T* ResolveRefTarget(Object* target) {
    // Every object is a game object (a final type) or a component: one type
    // check tells them apart, and copies resolve thousands of references.
    if (typeid(*target) == typeid(GameObject)) {
        auto* object = static_cast<GameObject*>(target);
        if constexpr (std::is_same_v<T, GameObject>) {
            return object;
        } else {
            return object->GetComponent<T>();
        }
    }
    auto* component = static_cast<Component*>(target);
    if constexpr (std::is_same_v<T, GameObject>) {
        return &component->GetGameObject();
    } else {
        if (T* typed = ComponentAs<T>(component)) {
            return typed;
        }
        return component->GetGameObject().GetComponent<T>();
    }
}

}  // namespace engine
