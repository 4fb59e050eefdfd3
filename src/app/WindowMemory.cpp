/*
 * Saves the window's position and size as four integer preferences and applies them at the next
 * launch. Reading is all or nothing: StoredPlace yields a complete record or none, and only a
 * complete one reaches the window.
 */
#include "app/WindowMemory.h"

#include "platform/engine/PlayerPrefs.h"
#include "platform/sdl/SdlFrontEnd.h"

#include <spdlog/spdlog.h>

#include <optional>

namespace app {
namespace {

constexpr const char* XKey = "WindowX";
constexpr const char* YKey = "WindowY";
constexpr const char* WidthKey = "WindowWidth";
constexpr const char* HeightKey = "WindowHeight";

std::optional<engine::sdl::WindowPlacement> StoredPlace(const engine::PreferenceStore& prefs) {
    for (const char* key : {XKey, YKey, WidthKey, HeightKey}) {
        if (!prefs.HasKey(key)) {
            return std::nullopt;
        }
    }
    // A mistyped value reads as the marker and spoils the whole record.
    constexpr int Missing = -1'000'000;
    // Coordinates may be negative, for example x = -1920 on a monitor to the left, so the marker
    // lies far outside that range. Sizes need no comparison with it, as the test for 0 or less
    // catches it too.
    engine::sdl::WindowPlacement place;
    place.x = prefs.GetInt(XKey, Missing);
    place.y = prefs.GetInt(YKey, Missing);
    place.width = prefs.GetInt(WidthKey, Missing);
    place.height = prefs.GetInt(HeightKey, Missing);
    if (place.x == Missing || place.y == Missing || place.width <= 0 || place.height <= 0) {
        return std::nullopt;
    }
    return place;
}

}  // namespace

bool RestoreWindowPlace(engine::sdl::SdlFrontEnd& window, const engine::PreferenceStore& prefs) {
    const std::optional<engine::sdl::WindowPlacement> place = StoredPlace(prefs);
    if (!place) {
        // Tells a damaged record from a first launch: with neither key present nothing is logged.
        if (prefs.HasKey(XKey) || prefs.HasKey(WidthKey)) {
            spdlog::info("the stored window place is damaged; the window opens centred");
        }
        return false;
    }
    // The window has the last word and may still turn down a complete record.
    return window.Place(*place);
}

void RememberWindowPlace(const engine::sdl::SdlFrontEnd& window, engine::PreferenceStore& prefs) {
    const engine::sdl::WindowPlacement place = window.Placement();
    prefs.SetInt(XKey, place.x);
    prefs.SetInt(YKey, place.y);
    prefs.SetInt(WidthKey, place.width);
    prefs.SetInt(HeightKey, place.height);
}

}  // namespace app
