#pragma once
// The galaxy map's progress marks: under each campaign destination, how
// many of its levels the player has won ("Campaign 3/8", "Campaign 8/8
// cleared"). Redrawn whenever the map is shown.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"

class MapProgressMarks : public engine::Component {
public:
    // Parent of the destinations, each named after its location, with a
    // "Kind" text under the planet.
    engine::Handle<engine::GameObject> m_destinations;

    void OnEnable() override;
    void VisitFields(engine::FieldVisitor& v) override;

    static std::string ProgressText(int won, int levels);
};
