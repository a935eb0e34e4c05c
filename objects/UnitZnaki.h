#pragma once
// Letters: big capital letters and digits in random colours with a soft
// shadow. They grow in, drift, rock and bounce off the edges, and pop into
// particles under the held right button or when their key is pressed. They
// live in ZnakiList; the letter switch (EffectOn[2], panel item 3) adds them
// up to the allowed number, the letter tool paints them without limit.
#include <cstdint>

#include "core/ObjectList.h"

class TZnak : public TObject {
public:
    // (vx, vy) is shortened to length 4 at most. The letter is not added to
    // any list.
    TZnak(double x, double y, double vx, double vy);

    // Make a letter as the constructor does and add it to the end of ZnakiList.
    static TZnak* Create(double x, double y, double vx, double vy);
    static TZnak* CreateRandom();

    // Throws the particles and starts the shrinking; nothing while the letter
    // grows in or once it has burst.
    void Burst();
    void Step();
    void Draw() const;
    // Half the side of the drawn character cell, while growing and shrinking too.
    double DrawnHalfSize() const;

    double X, Y;
    double VX, VY;
    double Size;  // half the side of the character cell when fully grown, 40..90
    char Character;  // '0'..'9' or 'A'..'Z'
    double Angle = 0;
    double Spin;  // degrees per tick
    double ColorR, ColorG, ColorB;
    double Alpha;
    bool Dead = false;
    int32_t BurstTimer = 0;  // 0 intact; 1 at the burst, dies above 40
    int32_t GrowTimer = 50;  // counts down while the letter grows in
    bool UnderCursor = false;

private:
    // Burst without its sound: false when nothing burst. A key's pop rings
    // differently from the pointer's.
    bool StartBurst();
};

// Written by ProcessZnaki, by the panel's letter switch-off and trim, and by
// ResetWorld.
extern TObjectList<TZnak> ZnakiList;

// Round(EffectAmount[ItemLetters] * 5 / 100), halves to even.
int32_t AllowedZnaki();
// Ambient letters, the update pass, then the letter tool.
void ProcessZnaki();
void RenderZnaki();
// Bursts the grown letters beyond the allowed number; growing ones stay.
void TrimZnaki();
// The panel's switch-off: bursts every letter that can burst, then frees
// them all at once, so that growing letters vanish without particles.
void SwitchOffZnaki();
