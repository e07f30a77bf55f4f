// Connects this room's handlers to the window's controls.
#include "Unit1.h"

void TForm1::wireJade() {}
