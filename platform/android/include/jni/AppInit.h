#pragma once
// The start hook: the program makes its application object here. The renderer's first
// surface calls it.
void androidAppInit();
