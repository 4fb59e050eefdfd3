#pragma once
// One position of a squad: the member's avatar, "lvl " line and upgrade
// stars, or the empty-position picture. The squad screen shows the player's
// squad with three of them; arena rows show an opponent's squad.

#include <memory>
#include <vector>

#include "battle/HeroData.h"
#include "platform/engine/BuiltinAssets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Graphic.h"

class SquadMemberSlot : public engine::Component {
public:
    // Each star sits on a frame of its own that shows while a member does.
    std::vector<engine::Handle<engine::GameObject>> m_stars;
    engine::Handle<engine::Text> m_levelLabel;
    engine::Handle<engine::Image> m_avatar;
    std::shared_ptr<engine::Sprite> m_defaultAvatar;

    // A member's record, or an empty position for null.
    void SetInfo(const HeroData* data);

    void VisitFields(engine::FieldVisitor& v) override;
};
