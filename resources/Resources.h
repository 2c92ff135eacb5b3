// The program's images, registered with the kit by resource number.
#pragma once

// Registers every embedded image; safe to call more than once.
void RegisterProgramResources();
