/*
 * Gathers what each kind of object can do into one row of the table Kinds, and runs the whole
 * world by looping over the rows. In a tick, ApplyToKinds first passes the panel's action to the
 * rows that own the item, then ProcessKinds steps the kinds by their ProcessAt numbers; drawing
 * follows DrawAt instead. Freeing, clearing, counting and the digest go in table order. The
 * objects themselves live in the global lists, so the rows hold no state of their own. A Check
 * returns an empty string when its kind is consistent, otherwise the first reason it is not.
 */
#include "game/Kinds.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/Items.h"
#include "core/Pointer.h"
#include "core/World.h"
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

namespace {
// For kinds where a list entry is a single object. Snakes do not use it, since their segments
// count as well.
template <class T>
size_t ObjectsOf(const TObjectList<T>& list) {
    return size_t(list.Count());
}

// Each object's place and velocity.
template <class T>
void Places(std::ostream& out, const char* name, const TObjectList<T>& list) {
    // The count comes first, so an empty list still leaves a line. The digits written depend on
    // the stream's precision, which WorldDigest sets before any row writes.
    out << name << ' ' << list.Count();
    for (const T* o : list) out << ' ' << o->X << ',' << o->Y << ',' << o->VX << ',' << o->VY;
    out << '\n';
}

// Four plain numbers rather than an object, so worms can pass Speed and Heading where other kinds
// pass VX and VY. NaN fails as well as either infinity.
bool Finite(double a, double b, double c, double d) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// Stops at the first bad object and names it by its index in the list; an empty string means that
// all passed.
template <class T>
std::string FinitePlaces(const TObjectList<T>& list, const char* kind) {
    for (int i = 0; i < list.Count(); ++i) {
        const T* o = list.Item(i);
        if (!Finite(o->X, o->Y, o->VX, o->VY))
            return std::string(kind) + " " + std::to_string(i) + " has a position or velocity that is not finite";
    }
    return {};
}

// By address only, whatever the object's kind: a stale pointer must not be read.
template <class T>
bool ListedIn(const TObjectList<T>& list, const TObject* o) {
    // Both sides are compared as TObject pointers, so one search serves a worm's target, which may
    // be a box or a seed. The scan is linear and runs once for each claim checked.
    for (int i = 0; i < list.Count(); ++i)
        if (static_cast<const TObject*>(list.Item(i)) == o) return true;
    return false;
}

// The switch-off of the kinds that simply go: each bursts, then all are freed.
template <class T, TObjectList<T>& List>
void BurstAll(int32_t) {
    // The item number is ignored because the kinds using this own a single panel item; the
    // parameter is there to fit the SwitchOff column.
    List.Clear(&T::Burst);
}
}  // namespace

// clang-format off
const std::array<TKind, KindCount> Kinds = {{
    {.Name = "particles", .ProcessAt = 0, .DrawAt = 6,
     .Process = ProcessParticles, .Render = RenderParticles,
     .Count = [] { return ParticlesList.Count(); },
     .Objects = [] { return ObjectsOf(ParticlesList); },
     .Free = [] { ParticlesList.Clear(); },
     .Items = {-1, -1}, .SwitchOff = nullptr, .Trim = nullptr,
     // Particles stay: they fade by themselves.
     .Clear = nullptr,
     .Digest = [](std::ostream& out) { Places(out, "particles", ParticlesList); },
     .Check = [] { return FinitePlaces(ParticlesList, "particle"); }},

    {.Name = "pestki", .ProcessAt = 6, .DrawAt = 0,
     .Process = ProcessPestki, .Render = RenderPestki,
     .Count = [] { return PestkiList.Count(); },
     .Objects = [] { return ObjectsOf(PestkiList); },
     // Fish and worms may hold a seed: whichever kind goes first, the seeds
     // drop those claims as they are freed.
     .Free = [] { PestkiList.Clear(&TPestka::Leave); },
     .Items = {-1, -1}, .SwitchOff = nullptr, .Trim = nullptr,
     // Seeds have no burst: they simply go.
     .Clear = [] { PestkiList.Clear(&TPestka::Leave); },
     .Digest = [](std::ostream& out) { Places(out, "pestki", PestkiList); },
     .Check = [] { return FinitePlaces(PestkiList, "seed"); }},

    {.Name = "rybki", .ProcessAt = 8, .DrawAt = 4,
     .Process = ProcessRybki, .Render = RenderRybki,
     .Count = [] { return RybkiList.Count(); },
     .Objects = [] { return ObjectsOf(RybkiList); },
     .Free = [] { RybkiList.Clear(); },
     .Items = {ItemFish, -1}, .SwitchOff = BurstAll<TRybka, RybkiList>, .Trim = [](int32_t) { TrimRybki(); },
     .Clear = [] { BurstAll<TRybka, RybkiList>(ItemFish); },
     .Digest = [](std::ostream& out) { Places(out, "rybki", RybkiList); },
     .Check = []() -> std::string {
         if (std::string why = FinitePlaces(RybkiList, "fish"); !why.empty()) return why;
         // Having no target is fine. A target that is set must still be listed, which is why seeds
         // are freed through Leave.
         for (const TRybka* f : RybkiList)
             if (f->TargetSeed && !ListedIn(PestkiList, f->TargetSeed))
                 return "a fish's target seed is not in the seed list";
         return {};
     }},

    {.Name = "robaki", .ProcessAt = 5, .DrawAt = 2,
     .Process = ProcessRobaki, .Render = RenderRobaki,
     .Count = [] { return RobakiList.Count(); },
     .Objects = [] { return ObjectsOf(RobakiList); },
     .Free = [] { RobakiList.Clear(); },
     .Items = {ItemWorms, -1}, .SwitchOff = BurstAll<TRobak, RobakiList>, .Trim = [](int32_t) { TrimRobaki(); },
     .Clear = [] { BurstAll<TRobak, RobakiList>(ItemWorms); },
     .Digest = [](std::ostream& out) {
         out << "robaki " << RobakiList.Count();
         // Worms steer by Speed and Heading, so Places cannot write them. Of the target only its
         // presence is written, as 0 or 1: an address differs from run to run and would make equal
         // worlds read differently.
         for (const TRobak* w : RobakiList)
             out << ' ' << w->X << ',' << w->Y << ',' << w->Speed << ',' << w->Heading << ',' << int(w->Mode) << ','
                 << (w->TargetObject != nullptr);
         out << '\n';
     },
     .Check = []() -> std::string {
         int i = 0;
         for (const TRobak* w : RobakiList) {
             if (!Finite(w->X, w->Y, w->Speed, w->Heading)) return "worm " + std::to_string(i) + " is not finite";
             const TObject* t = w->TargetObject;
             // The target's type does not tell which list it came from, so it is an error only
             // when both lists lack it.
             if (t && !ListedIn(ButtonsList, t) && !ListedIn(PestkiList, t))
                 return "a worm's target is in neither the box nor the seed list";
             ++i;
         }
         return {};
     }},

    {.Name = "boxes", .ProcessAt = 1, .DrawAt = 5,
     .Process = ProcessButtons, .Render = RenderButtons,
     .Count = [] { return ButtonsList.Count(); },
     .Objects = [] { return ObjectsOf(ButtonsList); },
     // Worms may hold a box: freed, the boxes drop those claims, whichever
     // kind goes first.
     .Free = [] {
         ButtonsList.Clear(&TButtonBox::Leave);
         // Set along with the list, so that a reset world starts with no boxes and both entries at
         // zero, whatever they held before.
         BoxCount[0] = BoxCount[1] = 0;
     },
     .Items = {ItemShapeBoxes, ItemLeafBoxes}, .SwitchOff = SwitchOffButtons, .Trim = TrimButtons,
     .Clear = BurstAllButtons,
     .Digest = [](std::ostream& out) {
         out << "boxes " << ButtonsList.Count() << ' ' << BoxCount[0] << ' ' << BoxCount[1];
         for (const TButtonBox* b : ButtonsList)
             out << ' ' << b->X << ',' << b->Y << ',' << b->VX << ',' << b->VY << ',' << b->Angle << ','
                 << b->BurstTimer << ',' << b->Dragged;
         out << '\n';
     },
     .Check = []() -> std::string {
         if (std::string why = FinitePlaces(ButtonsList, "box"); !why.empty()) return why;
         // BoxDragged must be true exactly when one box has its Dragged flag. Two flagged boxes
         // give the first message; no flagged box while BoxDragged is true gives the second.
         int dragged = 0;
         for (const TButtonBox* b : ButtonsList) dragged += b->Dragged ? 1 : 0;
         if (dragged > 1) return "more than one box dragged";
         if (BoxDragged != (dragged == 1)) return "BoxDragged does not match the boxes";
         return {};
     }},

    {.Name = "znaki", .ProcessAt = 3, .DrawAt = 7,
     .Process = ProcessZnaki, .Render = RenderZnaki,
     .Count = [] { return ZnakiList.Count(); },
     .Objects = [] { return ObjectsOf(ZnakiList); },
     .Free = [] { ZnakiList.Clear(); },
     .Items = {ItemLetters, -1}, .SwitchOff = [](int32_t) { SwitchOffZnaki(); }, .Trim = [](int32_t) { TrimZnaki(); },
     .Clear = SwitchOffZnaki,
     // Letters: also their character, tilt and timers.
     .Digest = [](std::ostream& out) {
         out << "znaki " << ZnakiList.Count();
         for (const TZnak* z : ZnakiList)
             out << ' ' << z->Character << ':' << z->X << ',' << z->Y << ',' << z->VX << ',' << z->VY << ','
                 << z->Angle << ',' << z->Spin << ',' << z->BurstTimer << ',' << z->GrowTimer;
         out << '\n';
     },
     .Check = []() -> std::string {
         if (std::string why = FinitePlaces(ZnakiList, "letter"); !why.empty()) return why;
         for (const TZnak* z : ZnakiList) {
             // Both ends are allowed: 0 and 40 pass here, as 0 and 50 do for GrowTimer below. At
             // most one of the two timers may be running.
             if (z->BurstTimer < 0 || z->BurstTimer > 40) return "a letter's burst timer is out of 0..40";
             if (z->GrowTimer < 0 || z->GrowTimer > 50) return "a letter's grow timer is out of 0..50";
             if (z->GrowTimer != 0 && z->BurstTimer != 0) return "a growing letter has burst";
             // NaN compares false with both limits and would slip through them, so it needs the
             // isfinite test.
             if (!std::isfinite(z->Angle) || z->Angle < -46 || z->Angle > 46) return "a letter rocked past 46 degrees";
         }
         return {};
     }},

    {.Name = "muchy", .ProcessAt = 4, .DrawAt = 8,
     .Process = ProcessMuchy, .Render = RenderMuchy,
     .Count = [] { return MuchyList.Count(); },
     .Objects = [] { return ObjectsOf(MuchyList); },
     .Free = [] { MuchyList.Clear(); },
     .Items = {ItemFlies, -1}, .SwitchOff = BurstAll<TMucha, MuchyList>, .Trim = [](int32_t) { TrimMuchy(); },
     .Clear = [] { BurstAll<TMucha, MuchyList>(ItemFlies); },
     // Flies also carry their mode, target and speed limit.
     .Digest = [](std::ostream& out) {
         out << "muchy " << MuchyList.Count();
         for (const TMucha* f : MuchyList)
             out << ' ' << f->X << ',' << f->Y << ',' << f->VX << ',' << f->VY << ',' << int(f->Mode) << ','
                 << f->TargetX << ',' << f->TargetY << ',' << f->MaxSpeed << ',' << f->Phase;
         out << '\n';
     },
     .Check = [] { return FinitePlaces(MuchyList, "fly"); }},

    {.Name = "waz", .ProcessAt = 2, .DrawAt = 1,
     .Process = ProcessWaz, .Render = RenderWaz,
     .Count = [] { return WazList.Count(); },
     .Objects = [] {
         // A snake counts as itself plus its segments: one with 20 segments adds 21 here but only
         // 1 to Count.
         size_t n = size_t(WazList.Count());
         for (const TWaz* w : WazList) n += w->Segments.size();
         return n;
     },
     .Free = [] { WazList.Clear(); },
     .Items = {ItemSnake, -1}, .SwitchOff = BurstAll<TWaz, WazList>, .Trim = [](int32_t) { TrimWaz(); },
     .Clear = [] { BurstAll<TWaz, WazList>(ItemSnake); },
     .Digest = [](std::ostream& out) {
         out << "waz " << WazList.Count();
         for (const TWaz* w : WazList) {
             out << ' ' << w->X << ',' << w->Y << ',' << w->VX << ',' << w->VY << ',' << w->Roaming << ','
                 << w->TargetX << ',' << w->TargetY << ',' << w->ColorR << ',' << w->ColorG << ',' << w->ColorB
                 << ',' << w->Segments.size();
             // A semicolon opens each segment and commas part its values, so the snake's own
             // fields cannot run into those of its chain.
             for (const TWazEl& e : w->Segments)
                 out << ';' << e.X << ',' << e.Y << ',' << e.VX << ',' << e.VY << ',' << e.Angle << ',' << e.ColorR
                     << ',' << e.ColorG << ',' << e.ColorB;
         }
         out << '\n';
     },
     .Check = []() -> std::string {
         if (std::string why = FinitePlaces(WazList, "snake head"); !why.empty()) return why;
         for (const TWaz* w : WazList)
             for (const TWazEl& e : w->Segments) {
                 // Owner is a reference bound at construction, so a segment copied into another
                 // snake would still name the first one. Comparing addresses finds that.
                 if (&e.Owner != w) return "a snake's segment belongs to another snake";
                 if (!Finite(e.X, e.Y, e.VX, e.VY)) return "a snake's segment is not finite";
             }
         return {};
     }},

    {.Name = "kulki", .ProcessAt = 7, .DrawAt = 3,
     .Process = [] { ProcessKulki(); }, .Render = RenderKulki,
     .Count = [] { return KulkiList.Count(); },
     .Objects = [] { return ObjectsOf(KulkiList); },
     .Free = [] { KulkiList.Clear(); },
     .Items = {ItemBalls, -1}, .SwitchOff = BurstAll<TKulka, KulkiList>, .Trim = [](int32_t) { TrimKulki(); },
     .Clear = [] { BurstAll<TKulka, KulkiList>(ItemBalls); },
     .Digest = [](std::ostream& out) {
         Places(out, "kulki", KulkiList);
         // A second line in the same list order as the places, so the two are matched by position.
         out << "kulki turn";
         for (const TKulka* b : KulkiList) out << ' ' << b->Angle << ',' << b->Spin << ',' << b->Dead;
         out << '\n';
     },
     .Check = [] { return FinitePlaces(KulkiList, "ball"); }},
}};
// clang-format on

namespace {
// The kinds sorted by a column, once.
template <int32_t TKind::*Place>
const std::array<const TKind*, KindCount>& InOrder() {
    // Each column used gets its own array, built at the first call and kept. The pointers stay
    // good because Kinds is constant and never moves.
    static const std::array<const TKind*, KindCount> order = [] {
        std::array<const TKind*, KindCount> o{};
        // A row lands at the index its column gives: boxes, with ProcessAt 1, become o[1]. Each
        // column must therefore hold every number from 0 to KindCount - 1 once. A repeated number
        // would overwrite one row and leave a null pointer elsewhere, which the loops below would
        // follow.
        for (const TKind& k : Kinds) o[size_t(k.*Place)] = &k;
        return o;
    }();
    return order;
}
}  // namespace

// Particles go first, so those thrown off by a later kind wait for the next tick's pass. Boxes
// come before snakes, whose segments thus take their colour from the boxes as this tick left them.
void ProcessKinds() {
    for (const TKind* k : InOrder<&TKind::ProcessAt>()) k->Process();
}

// From back to front: seeds are drawn first and flies last, whatever the order of processing.
void RenderKinds() {
    for (const TKind* k : InOrder<&TKind::DrawAt>()) k->Render();
}

void ApplyToKinds(const TPanelAction& action) {
    // Needed before the match: any action other than SwitchOff is taken as a trim below, and an
    // Item of -1 would match every row with an unused slot.
    if (action.What == TPanelAction::None) return;
    for (const TKind& k : Kinds)
        if (k.Items[0] == action.Item || k.Items[1] == action.Item) {
            auto op = action.What == TPanelAction::SwitchOff ? k.SwitchOff : k.Trim;
            // The item is passed on because the box row owns two and has to know which was meant.
            // A row may leave either operation null.
            if (op) op(action.Item);
        }
}

// Unlike ResetWorld, this lets kinds burst. Particles have no Clear, so the burst stays visible,
// and WorldIsEmpty remains false until the last particle is gone.
void ClearField() {
    for (const TKind& k : Kinds)
        if (k.Clear) k.Clear();
}

// The lists are emptied first, so the Leave calls made while freeing still see the old scalars and
// panel state. Nothing bursts here, which leaves no particles behind in the new world.
void ResetWorld(int32_t windowWidth, int32_t windowHeight) {
    for (const TKind& k : Kinds) k.Free();
    ResetWorldScalars(windowWidth, windowHeight);
    ResetPanelState();
}

// Particles count too, so RenderChangedFrame keeps drawing while any are left.
bool WorldIsEmpty() {
    return std::all_of(Kinds.begin(), Kinds.end(), [](const TKind& k) { return k.Count() == 0; });
}

size_t WorldObjects() {
    size_t n = 0;
    for (const TKind& k : Kinds) n += k.Objects();
    return n;
}

// Writes the world as text, for comparing two worlds as strings. Values are told apart by
// position, so a changed order here makes equal worlds read differently from digests taken before.
std::string WorldDigest() {
    std::ostringstream out;
    // Seventeen significant digits tell any two different finite doubles apart. With the default
    // six, 0.1234567 and 0.1234568 would both read 0.123457. The setting stays on the stream, so
    // the rows' Digest functions write with it too.
    out.precision(17);
    auto flags = [&](const char* name, const bool* b, size_t n) {
        out << name;
        for (size_t i = 0; i < n; ++i) out << ' ' << (b[i] ? 1 : 0);
        out << '\n';
    };
    out << "world " << WorldWidth << ' ' << WorldHeight << '\n';
    out << "counters " << FrameCount << ' ' << TitleTimer << '\n';
    out << "pointer " << MouseX << ' ' << MouseY << ' ' << MouseDX << ' ' << MouseDY << ' ' << RawPointerX << ' '
        << RawPointerY << ' ' << WheelDelta << '\n';
    // Flags run together without spaces: with only LeftDown and LeftPressed set, the line reads
    // "buttons 10100".
    out << "buttons " << LeftDown << RightDown << LeftPressed << RightPressed << BoxDragged << '\n';
    out << "tool " << CurrentTool << '\n';
    // The length is given by hand because the array is passed as a pointer; an entry past the
    // tenth would not be written.
    flags("effects", EffectOn, 10);
    out << "amounts";
    for (int32_t a : EffectAmount) out << ' ' << a;
    out << '\n';
    out << "colours " << PaintColor[0] << ' ' << PaintColor[1] << ' ' << PaintColor[2] << ' ' << PaintColorDark[0]
        << ' ' << PaintColorDark[1] << ' ' << PaintColorDark[2] << '\n';
    // PointerOverPanel and PanelLocked are kept outside PanelState but are written on the same
    // line.
    const TPanelState& p = PanelState;
    out << "panel " << p.IconHalfSize << ' ' << p.ItemHalfPitch << ' ' << p.ItemCount << ' ' << p.PanelHeight << ' '
        << p.RowHeight << ' ' << p.HoveredItem << ' ' << p.HoveredOption << ' ' << p.PanelLeftClick
        << p.PanelRightClick << PointerOverPanel << p.OptionRowShown << ' ' << p.PanelSlide << ' '
        << p.PanelSlideTarget << ' ' << p.PanelHideDelay << ' ' << p.OpenItem << ' ' << PanelLocked << ' '
        << p.LockSign << '\n';
    flags("items", p.ItemOn.data(), p.ItemOn.size());
    for (size_t i = 0; i < p.OptionOn.size(); ++i) {
        const std::string name = "options " + std::to_string(i);
        flags(name.c_str(), p.OptionOn[i].data(), p.OptionOn[i].size());
    }
    // Table order, not ProcessAt: renumbering the ticks leaves the layout alone, while moving a
    // row changes it.
    for (const TKind& k : Kinds) k.Digest(out);
    return out.str();
}
