#pragma once
// Named operations that content binds widgets to. A button's template names
// the operation its click calls ("GameController.OpenMenu"); the game
// registers each operation once at start-up. A binding's call carries the
// widget's object, so an operation of a card ("LevelInfoCell.StartLevel")
// finds its own card among the widget's parents.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

struct OperationCall {
    GameObject* source = nullptr;  // the bound widget's object
    int intArg = 0;
    std::string stringArg;
    std::string text;    // the input field's text, for change and submit events
    float value = 0.0f;  // the slider's value, for its change events
};

class Operations {
public:
    using Function = std::function<void(const OperationCall&)>;

    static Operations& Instance();

    // A later registration under the same name replaces the earlier one.
    void Register(std::string name, Function function);
    // Registers "Type.Operation" for a component type: the call goes to the
    // nearest `T` among the widget's parents (the card the button sits on).
    template <class T>
    void RegisterMember(std::string name, void (T::*operation)()) {
        Register(std::move(name), [operation](const OperationCall& call) {
            if (T* target = FindInParents<T>(call.source)) {
                (target->*operation)();
            }
        });
    }
    // False (and logged) when no operation has that name.
    bool Invoke(std::string_view name, const OperationCall& call) const;
    bool Has(std::string_view name) const;
    std::vector<std::string> Names() const;

    template <class T>
    static T* FindInParents(GameObject* source);

private:
    std::map<std::string, Function, std::less<>> m_operations;
};

// Connects a widget's event (a button's click, an input field's change or
// submit, a slider's change) on the same object to a named operation.
class UiBinding final : public Component {
public:
    enum class Trigger { Click, ValueChanged, Submit };

    std::string operation;
    Trigger trigger = Trigger::Click;
    int intArg = 0;
    std::string stringArg;

    void Awake() override;
    void VisitFields(FieldVisitor& v) override;
};

template <>
struct EnumTraits<UiBinding::Trigger> {
    static constexpr EnumEntry Entries[] = {{"Click", 0}, {"ValueChanged", 1}, {"Submit", 2}};
};

}  // namespace engine

#include "platform/engine/GameObject.h"

template <class T>
T* engine::Operations::FindInParents(GameObject* source) {
    return source ? source->GetComponentInParent<T>() : nullptr;
}
