#pragma once
// The global chat on the game's side: owns the chat screen with one row per
// message, the chat bar on the hub that shows the newest one, and the short
// cooldown between two messages sent, which runs in real time.

#include <string>
#include <vector>

#include "platform/engine/Coroutine.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Fwd.h"
#include "platform/engine/Handle.h"

class ChatMessageSlot;
class PlayerProfile;
class PopupFlow;

class ChatFlow {
public:
    // `owner` runs the chat's sequences (the scroll after a redraw); the
    // messages come from the profile; a refused send is told in a popup.
    ChatFlow(engine::Component& owner, const engine::Handle<PlayerProfile>& profile, PopupFlow& popups)
        : m_owner(owner), m_profile(profile), m_popups(popups) {}

    void VisitFields(engine::FieldVisitor& v);

    void OpenCloseChat();
    // Redraws the chat screen's rows and the chat bar from the profile.
    void RefreshChat();
    // Sends the typed message unless it is blank or the cooldown runs.
    void SendChatMessage();
    // The chat bar of the hub (hidden in battles and before the player has a name).
    void SetBarShown(bool shown);
    // Called every frame with the frame's real duration.
    void TickCooldown(float unscaledDelta);
    float Cooldown() const { return m_currChatCooldown; }
    // "You'll be able to send next message N seconds later", N rounded up.
    static std::string CooldownWarning(float cooldown);

    // Editor fields.
    engine::Handle<engine::GameObject> m_chatScreen;
    engine::Handle<ChatMessageSlot> m_lastChatMessageLabel;  // its parent is the chat bar
    engine::Handle<engine::GameObject> m_chatMessagePrefab;
    engine::Handle<engine::GameObject> m_chatScrollContent;
    engine::Handle<engine::InputField> m_chatMessageInputField;

private:
    static engine::Coroutine ScrollToBottom(engine::Handle<engine::GameObject> content);

    engine::Component& m_owner;
    const engine::Handle<PlayerProfile>& m_profile;
    PopupFlow& m_popups;
    float m_chatShortCooldown = 5.0f;
    float m_currChatCooldown = 0.0f;
    std::vector<engine::Handle<engine::GameObject>> m_chatSlots;
    engine::CoroutineHandle m_chatScroll;
};
