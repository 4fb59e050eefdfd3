#pragma once
// Small helpers the management screens share: texts and images behind
// handles that may be empty, interface sounds, the catalog's rarity colours,
// and destroying the cells a list screen rebuilds.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/GameLinks.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Graphic.h"

namespace screens {

inline void SetText(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) {
        t->text = text;
    }
}

inline void PlayUiSound(SoundType sound) {
    GameLinks::Sound().PlaySound(sound);
}

// The catalog's colour for a rarity value; white when the list has none.
inline engine::Color RarityColor(int rarity) {
    const std::vector<engine::Color>& colors = GameLinks::Catalog().RarityColors();
    if (rarity >= 0 && rarity < static_cast<int>(colors.size())) {
        return colors[static_cast<std::size_t>(rarity)];
    }
    return engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

// A callback that redraws `screen` while it lives (a card calls it after a
// purchase changes the list).
template <class Screen>
std::function<void()> RedrawCallback(Screen& screen) {
    engine::Handle<Screen> self(&screen);
    return [self] {
        if (Screen* live = self.Get()) {
            live->RefreshInfo();
        }
    };
}

// Destroys every object of the list and empties it.
inline void DestroyAll(std::vector<engine::Handle<engine::GameObject>>& objects) {
    for (const auto& object : objects) {
        if (engine::GameObject* o = object.Get()) {
            engine::Object::Destroy(o);
        }
    }
    objects.clear();
}

// Places a cell at a position of its list's content (anchored at the
// content's top-left corner, y up, as the layout rules give them).
// Tells the player in one line why a button cannot act now.
void TellRefusal(const std::string& why);

void PlaceCell(engine::GameObject& cell, float x, float y);
// Sets the height (or width) of a list's content, keeping the other side.
void SetContentHeight(engine::GameObject* content, float height);
// The height a list of hero cards (400 high, 520 apart from the top) needs
// so its last card scrolls fully into view with a margin below it; the
// heroes' and tavern's rule heights grow by less than a card per card.
float HeroCardsHeight(std::size_t cards);
void SetContentWidth(engine::GameObject* content, float width);

}  // namespace screens
