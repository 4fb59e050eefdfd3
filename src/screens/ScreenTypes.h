#pragma once
// Registers the management screens' component types and operations.

void RegisterScreenTypes();
