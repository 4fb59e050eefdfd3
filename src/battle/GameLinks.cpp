#include "battle/GameLinks.h"

CatalogLinks* GameLinks::catalog = nullptr;
BattleFlowLinks* GameLinks::battleFlow = nullptr;
ProfileLinks* GameLinks::profile = nullptr;
SoundLinks* GameLinks::sound = nullptr;
BattleEventLinks* GameLinks::events = nullptr;
