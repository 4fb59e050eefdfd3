#include "hub/HubTypes.h"

#include "hub/AudioManager.h"

void RegisterHubTypes() {
    static const bool registered = [] {
        engine::TypeRegistry::Instance().RegisterComponent<AudioManager>("AudioManager");
        return true;
    }();
    (void)registered;
}
