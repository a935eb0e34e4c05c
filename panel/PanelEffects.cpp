#include "panel/PanelEffects.h"

#include "creatures/UnitMuchy.h"
#include "creatures/UnitRobaki.h"
#include "creatures/UnitRybki.h"
#include "creatures/UnitWaz.h"
#include "objects/UnitButtons.h"
#include "objects/UnitKulki.h"
#include "objects/UnitZnaki.h"
#include "shell/World.h"

// Switching off: boxes (items 2 and 7) burst their own kind and clear
// ButtonsList once both box switches are off; letters burst every letter and
// clear ZnakiList; snake, flies, worms, balls and fish clear their lists.
// Trimming: TrimButtons(item), TrimZnaki, TrimWaz, TrimMuchy, TrimRobaki,
// TrimKulki, TrimRybki.
const std::array<TItemEffect, 12> ItemEffects = {{
    /* 0 plain pointer */ {-1, -1, nullptr, nullptr},
    /* 1 particles     */ {-1, -1, nullptr, nullptr},
    /* 2 boxes kind 0  */ {0, 2, SwitchOffButtons, TrimButtons},
    /* 3 letters       */ {2, 3, [](int32_t) { SwitchOffZnaki(); }, [](int32_t) { TrimZnaki(); }},
    /* 4 snake         */ {3, 4, [](int32_t) { WazList.Clear(); }, [](int32_t) { TrimWaz(); }},
    /* 5 flies         */ {4, 5, [](int32_t) { MuchyList.Clear(); }, [](int32_t) { TrimMuchy(); }},
    /* 6 worms         */ {5, 6, [](int32_t) { RobakiList.Clear(); }, [](int32_t) { TrimRobaki(); }},
    /* 7 boxes kind 1  */ {1, 7, SwitchOffButtons, TrimButtons},
    /* 8 seeds         */ {-1, -1, nullptr, nullptr},
    /* 9 balls         */ {6, 9, [](int32_t) { KulkiList.Clear(); }, [](int32_t) { TrimKulki(); }},
    /* 10 fish         */ {7, 10, [](int32_t) { RybkiList.Clear(); }, [](int32_t) { TrimRybki(); }},
    /* 11 colour       */ {-1, -1, nullptr, nullptr},
}};
