#pragma once

// Connects the subsystems' windows and services to the core at start-up.
void wireSecurity();
// The about box under Help > "Software".
void wirePeriphery();
