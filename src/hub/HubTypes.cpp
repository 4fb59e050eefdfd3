/*
 * Enters the hub's components in the engine's type registry, the abstract HubTapTarget only
 * through its four concrete targets.
 */
#include "hub/HubTypes.h"

#include "hub/AudioManager.h"
#include "hub/HubTapTarget.h"
#include "hub/IdleMotion.h"

void RegisterHubTypes() {
    // The initialiser of a function-local static runs once, even with concurrent callers, so
    // repeated calls register nothing twice.
    static const bool registered = [] {
        engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
        registry.RegisterComponent<AudioManager>("AudioManager");
        registry.RegisterComponent<MapTable>("MapTable");
        registry.RegisterComponent<OnboardPC>("OnboardPC");
        registry.RegisterComponent<Storage>("Storage");
        registry.RegisterComponent<Workbench>("Workbench");
        registry.RegisterComponent<IdleMotion>("IdleMotion");
        return true;
    }();
    (void)registered;
}
