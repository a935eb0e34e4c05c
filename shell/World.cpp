#include "shell/World.h"

#include "creatures/UnitMuchy.h"
#include "creatures/UnitRobaki.h"
#include "creatures/UnitRybki.h"
#include "creatures/UnitWaz.h"
#include "objects/UnitButtons.h"
#include "objects/UnitKulki.h"
#include "objects/UnitParticles.h"
#include "objects/UnitPestki.h"
#include "objects/UnitZnaki.h"
#include "panel/ControlPanel.h"
#include "shell/Pointer.h"
#include "shell/Sounds.h"

int32_t WorldWidth = 0;
int32_t WorldHeight = 0;
int32_t FrameCount = 0;
int32_t TitleTimer = 1000;
bool EffectOn[10] = {};
int32_t EffectAmount[11] = {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
float PaintColor[3] = {0.5f, 0.7f, 0.4f};
float PaintColorDark[3] = {0.3f, 0.4f, 0.2f};
int32_t CurrentTool = 0;
TObjectList<TParticle> ParticlesList;
TObjectList<TPestka> PestkiList;
// Defined after the particles: destroyed first at exit, their creatures and
// balls still have a list to throw their bursts into.
TObjectList<TMucha> MuchyList;
TObjectList<TRybka> RybkiList;
TObjectList<TZnak> ZnakiList;
TObjectList<TKulka> KulkiList;
// Its snakes throw their bursts too; they read boxes but never keep one.
TObjectList<TWaz> WazList;
// After the particles for their bursts, before the boxes: a freed box's claim
// clearer walks it.
TObjectList<TRobak> RobakiList;
// Defined last: destroyed first at exit, so that a freed box's claim clearers
// still find the lists of the objects that hold boxes.
TObjectList<TButtonBox> ButtonsList;

void ResetWorld(int32_t windowWidth, int32_t windowHeight) {
    // Creatures go before the particles: freeing one throws its burst.
    // (Effect lists are emptied here as each kind joins the world; WorldIsEmpty
    // below checks the same lists.)
    MuchyList.Clear();
    RybkiList.Clear();
    WazList.Clear();
    RobakiList.Clear();
    ButtonsList.Clear();
    ZnakiList.Clear();
    KulkiList.Clear();
    PestkiList.Clear();
    ParticlesList.Clear();
    SoundsForget();

    FrameCount = 0;
    RawPointerX = windowWidth / 2;
    RawPointerY = windowHeight / 2;
    PrevRawPointerX = PrevRawPointerY = 0;
    MouseX = MouseY = MouseDX = MouseDY = 0;
    LeftDown = RightDown = LeftPressed = RightPressed = false;
    BoxDragged = false;
    BoxCount[0] = BoxCount[1] = 0;
    WheelDelta = 0;
    for (bool& on : EffectOn) on = false;
    for (int32_t& a : EffectAmount) a = 100;
    PaintColor[0] = 0.5f, PaintColor[1] = 0.7f, PaintColor[2] = 0.4f;
    PaintColorDark[0] = 0.3f, PaintColorDark[1] = 0.4f, PaintColorDark[2] = 0.2f;
    ResetPanelState();
    TitleTimer = 1000;
    CurrentTool = 0;
}

bool WorldIsEmpty() {
    return MuchyList.Count() == 0 && RybkiList.Count() == 0 && WazList.Count() == 0 &&
           RobakiList.Count() == 0 && ButtonsList.Count() == 0 && ZnakiList.Count() == 0 &&
           KulkiList.Count() == 0 && PestkiList.Count() == 0 && ParticlesList.Count() == 0;
}
