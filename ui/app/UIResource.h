#pragma once
// Prepares the skin kit before any window exists: the archive beside the program that the
// installation's edition, layout and theme select, and the library's own control classes.
void InitUIResource();
