#pragma once

// Connects the core's seams to their windows: the bank set-up of start-up.
void wireCore();
