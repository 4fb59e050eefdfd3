#pragma once
// Registers the hub's component types under their names in content files.
// Safe to call more than once.

void RegisterHubTypes();
