/*
 * Keeps the table of named operations and hooks widget events up to it. UiBinding::Awake adds one
 * listener to the widget on its object; when the event fires, the listener fills an OperationCall
 * and passes it to Operations::Invoke, which finds the function by name. The lookup happens at the
 * event and not in Awake, so an operation may be registered after the binding wakes, as long as it
 * is there before the first event.
 */
#include "platform/engine/ui/Operations.h"

#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Selectable.h"

#include <spdlog/spdlog.h>

namespace engine {

Operations& Operations::Instance() {
    static Operations operations;
    return operations;
}

void Operations::Register(std::string name, Function function) {
    m_operations[std::move(name)] = std::move(function);
}

bool Operations::Invoke(std::string_view name, const OperationCall& call) const {
    // The map's std::less<> comparator lets a string_view be looked up without building a
    // std::string.
    const auto it = m_operations.find(name);
    if (it == m_operations.end()) {
        spdlog::error("no operation \"{}\" is registered", name);
        return false;
    }
    it->second(call);
    // True means the function ran, not that it had an effect: one made by RegisterMember does
    // nothing when no parent has the type.
    return true;
}

bool Operations::Has(std::string_view name) const {
    return m_operations.find(name) != m_operations.end();
}

std::vector<std::string> Operations::Names() const {
    std::vector<std::string> names;
    names.reserve(m_operations.size());
    for (const auto& [name, function] : m_operations) {
        names.push_back(name);
    }
    return names;
}

void UiBinding::VisitFields(FieldVisitor& v) {
    v.Field("operation", operation);
    v.Field("trigger", trigger);
    v.Field("intArg", intArg);
    v.Field("stringArg", stringArg);
}

void UiBinding::Awake() {
    if (operation.empty()) {
        return;  // a widget template's binding that its instance left unset
    }
    // Captures the binding and not its values, so a later change to operation or the arguments
    // applies from the next event.
    auto call = [this](const std::string& text) {
        OperationCall c;
        c.source = &GetGameObject();
        c.intArg = intArg;
        c.stringArg = stringArg;
        c.text = text;
        Operations::Instance().Invoke(operation, c);
    };
    if (trigger == Trigger::Click) {
        if (Button* button = GetComponent<Button>()) {
            button->onClick.AddListener(this, [call] { call({}); });
            return;
        }
    } else if (Slider* slider = GetComponent<Slider>(); slider && trigger == Trigger::ValueChanged) {
        // Has its own listener because the slider passes a number: value is filled and text stays
        // empty.
        slider->onValueChanged.AddListener(this, [this](float value) {
            OperationCall c;
            c.source = &GetGameObject();
            c.intArg = intArg;
            c.stringArg = stringArg;
            c.value = value;
            Operations::Instance().Invoke(operation, c);
        });
        return;
    } else if (InputField* field = GetComponent<InputField>()) {
        Event<const std::string&>& event = trigger == Trigger::Submit ? field->onSubmit : field->onValueChanged;
        event.AddListener(this, [call](const std::string& text) { call(text); });
        return;
    }
    // Also reached by a Click binding without a Button, even if the object has an InputField.
    spdlog::error("\"{}\": the binding to {} has no widget for its event", GetGameObject().Name(), operation);
}

}  // namespace engine
