#pragma once
// The SETTINGS screen, opened from the menu: music and effects volumes
// (sliders, heard at once), the sound switch that mutes both, full screen,
// the interface size, the colour-safe marks, the typing speed of dialogs and
// whether purchases ask first. Every row shows the stored option and changes
// it at once; the screen itself keeps nothing.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

#include <string>

class SettingsScreen : public engine::Component {
public:
    engine::Handle<engine::Slider> m_musicSlider;
    engine::Handle<engine::Slider> m_effectsSlider;
    engine::Handle<engine::Text> m_musicValue;
    engine::Handle<engine::Text> m_effectsValue;
    engine::Handle<engine::Text> m_soundLabel;
    engine::Handle<engine::Text> m_fullScreenLabel;
    engine::Handle<engine::Text> m_uiScaleLabel;
    engine::Handle<engine::Text> m_colourSafeLabel;
    engine::Handle<engine::Text> m_textSpeedLabel;
    engine::Handle<engine::Text> m_confirmPurchasesLabel;

    void OnEnable() override;
    void OnDisable() override;
    // Follows changes made elsewhere while shown (F11, the menu's sound switch).
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

    void SetMusicVolume(float percent);
    void SetEffectsVolume(float percent);
    void ToggleSound();
    void ToggleFullScreen();
    void NextUiScale();
    void ToggleColourSafe();
    void NextTextSpeed();
    void ToggleConfirmPurchases();
    void Close();

    // Registers the component and its operations ("SettingsScreen.Close", ...).
    static void Register();

private:
    void Refresh();
};
