#pragma once
// Start-up of the world inside the window's GL context.

// Pictures, the world's start state, the input source. Returns false when a
// picture could not be read: the program then ends.
bool InitGame();
// What follows the context's creation: GL state, the empty playfield while
// the pictures load, InitGame. The host has set the window's size
// (SetWindowSize) before.
bool StartGame();
