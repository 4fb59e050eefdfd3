#pragma once
// Registers the battle rules' component and data asset types under their
// names in content files. Safe to call more than once.

void RegisterBattleTypes();
