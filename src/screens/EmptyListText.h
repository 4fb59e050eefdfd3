#pragma once
// A list that has nothing to show says so: the text object is shown while
// the list's content holds no shown row, and hidden once it does. Sits on
// the list's scroll object, so it works for any list the screen fills.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"

class EmptyListText : public engine::Component {
public:
    engine::Handle<engine::GameObject> m_content;     // the rows' parent
    engine::Handle<engine::GameObject> m_emptyLabel;  // what to say when there are none

    void LateUpdate() override;
    void VisitFields(engine::FieldVisitor& v) override;

    // True when `content` has no active child.
    static bool IsEmpty(const engine::GameObject& content);
};
