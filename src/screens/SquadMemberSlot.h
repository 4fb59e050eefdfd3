#pragma once
// The picture of one squad position: the hero's avatar, its level line and
// its upgrade stars, or an empty position.

#include <memory>
#include <vector>

#include "battle/HeroData.h"
#include "platform/engine/BuiltinAssets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Graphic.h"

class SquadMemberSlot : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> m_stars;  // each on a frame shown or hidden with it
    engine::Handle<engine::Text> m_levelLabel;
    engine::Handle<engine::Image> m_avatar;
    std::shared_ptr<engine::Sprite> m_defaultAvatar;

    // Null: an empty position.
    void SetInfo(const HeroData* data);

    void VisitFields(engine::FieldVisitor& v) override;
};
