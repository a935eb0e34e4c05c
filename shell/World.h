#pragma once
// The shared world: every global that more than one unit reads. Each line
// says who writes it.
#include <cstdint>

#include "shell/ObjectList.h"

class TButtonBox;
class TMucha;
class TKulka;
class TParticle;
class TPestka;
class TRobak;
class TRybka;
class TZnak;
class TWaz;

// Written by SetupViewport (start-up, resize, every frame's scene set-up).
extern int32_t WorldWidth;   // always 800 once set
extern int32_t WorldHeight;  // trunc(800 * height / width)

// Written by ResetWorld and ProcessTick.
extern int32_t FrameCount;
// Written by ResetWorld and TitleCountdown; falls by 2 per tick to 0.
extern int32_t TitleTimer;

// Written by ResetWorld and the panel's actions.
// [0] boxes kind 0, [1] boxes kind 1, [2] letters, [3] snake, [4] flies,
// [5] worms, [6] balls, [7] fish, [8] rain, [9] snow.
extern bool EffectOn[10];
// Per panel item, 10..2000 in steps of 10.
extern int32_t EffectAmount[11];
// Top and bottom colours of the background gradient.
extern float PaintColor[3];
extern float PaintColorDark[3];
// 0 plain pointer, 1 particles, 2 boxes kind 0, 3 letters, 4 snake, 5 flies,
// 6 worms, 7 boxes kind 1, 8 seeds, 9 balls, 10 fish.
extern int32_t CurrentTool;

// The owning effect lists.
// Written by ProcessParticles and by every kind that throws a burst.
extern TObjectList<TParticle> ParticlesList;
// Written by ProcessButtons and by the panel's box switch-offs and trims;
// worms move boxes.
extern TObjectList<TButtonBox> ButtonsList;
// Written by ProcessPestki; fish and worms mark seeds eaten.
extern TObjectList<TPestka> PestkiList;
// Written by ProcessMuchy and by the panel's fly switch-off and trim.
extern TObjectList<TMucha> MuchyList;
// Written by ProcessKulki and by the panel's ball switch-off and trim.
extern TObjectList<TKulka> KulkiList;
// Written by ProcessRybki and by the panel's fish switch-off and trim.
extern TObjectList<TRybka> RybkiList;
// Written by ProcessZnaki and by the panel's letter switch-off and trim.
extern TObjectList<TZnak> ZnakiList;
// Written by ProcessWaz and by the panel's snake switch-off and trim.
extern TObjectList<TWaz> WazList;
// Written by ProcessRobaki and by the panel's worm switch-off and trim.
extern TObjectList<TRobak> RobakiList;

// Puts the whole world back in its start state: counters, switches, amounts,
// colours, tool, panel, pointer and every effect list (emptied). The pointer's
// raw sums start at half the window's size. Start-up calls it once; tests and
// the replay tool call it to begin afresh.
void ResetWorld(int32_t windowWidth, int32_t windowHeight);
// Whether every list ResetWorld empties is empty.
bool WorldIsEmpty();
