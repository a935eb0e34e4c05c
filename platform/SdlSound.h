#pragma once
// The world's sounds on SDL's audio device, rendered on SDL's audio thread.
#include <SDL.h>

// Opens the default audio device and makes it the world's sound sink. With
// MIGOTEK_SOUND set to no (0, false, no, off), or no device, or one that
// fails, the toy stays silent: nothing is shown and nothing waits.
void StartSound();

// Starts making the letters' names on a thread of their own, in the
// language of the user's locale, once the first frame of play is up; later
// calls do nothing (where the program has no threads, each later call makes
// the next name). Nothing without a device, with MIGOTEK_SPEECH=0, or
// without a voice.
void StartNames();

// Ctrl+Alt+M mutes and unmutes. True when the event was that chord: its key
// is then not the toy's (no letter pops by it).
bool HandleSoundKey(const SDL_KeyboardEvent& key);
