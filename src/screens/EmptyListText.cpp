/*
 * Switches a label on or off late in the frame, depending on whether the list's content has a
 * child that counts as shown.
 */
#include "screens/EmptyListText.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

void EmptyListText::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_content", m_content);
    v.Field("m_emptyLabel", m_emptyLabel);
}

bool EmptyListText::IsEmpty(const engine::GameObject& content) {
    const auto& rows = content.Children();
    return std::none_of(rows.begin(), rows.end(), [](const auto& row) {
        // A row waiting to be destroyed is still among the children, so it is left out explicitly.
        return row != nullptr && row->ActiveSelf() && !row->IsDestroyPending();
    });
}

void EmptyListText::LateUpdate() {
    const engine::GameObject* content = m_content.Get();
    engine::GameObject* label = m_emptyLabel.Get();
    if (content == nullptr || label == nullptr) {
        return;
    }
    const bool empty = IsEmpty(*content);
    if (label->ActiveSelf() != empty) {
        label->SetActive(empty);
    }
}
