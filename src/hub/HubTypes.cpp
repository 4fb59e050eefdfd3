#include "hub/HubTypes.h"

#include "hub/AudioManager.h"
#include "hub/HubTapTarget.h"

void RegisterHubTypes() {
    static const bool registered = [] {
        engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
        registry.RegisterComponent<AudioManager>("AudioManager");
        registry.RegisterComponent<MapTable>("MapTable");
        registry.RegisterComponent<OnboardPC>("OnboardPC");
        registry.RegisterComponent<Storage>("Storage");
        registry.RegisterComponent<Workbench>("Workbench");
        return true;
    }();
    (void)registered;
}
