// The one table of kinds: the orders it states, and the world-wide
// operations that loop over it reach every kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/Host.h"
#include "core/Items.h"
#include "core/Pointer.h"
#include "core/Random.h"
#include "core/Sounds.h"
#include "core/World.h"
#include "creatures/UnitMuchy.h"
#include "creatures/UnitRobaki.h"
#include "creatures/UnitRybki.h"
#include "creatures/UnitWaz.h"
#include "game/Kinds.h"
#include "objects/UnitButtons.h"
#include "objects/UnitKulki.h"
#include "objects/UnitParticles.h"
#include "objects/UnitPestki.h"
#include "objects/UnitZnaki.h"
#include "tests/support/WorldFixture.h"

namespace {

using KindsTest = WorldTest;

// One object of every kind.
void OneOfEach() {
    TParticle::Create(0, 10, 10, 0, 0, 1, 1, 1, 1, 5, -1, -1, false, 1, 10);
    TPestka::Create(0, 20, 20, 0, 0, 1, 1, 1, 2);
    TRybka::Create(30, 30, 0, 0);
    TRobak::Create(5, 40, 40);
    TButtonBox::Create(0, 50, 50, 0, 0, 0);
    TZnak::Create(60, 60, 0, 0);
    TMucha::Create(70, 70, 0, 0, 10);
    TWaz::Create(3, 80, 80, 0, 0, true);
    TKulka::Create(90, 90, 0, 0);
}

TEST_F(KindsTest, ProcessAndDrawOrdersAreEachEveryKindOnce) {
    std::set<int32_t> process, draw;
    std::set<std::string> names;
    for (const TKind& k : Kinds) {
        process.insert(k.ProcessAt);
        draw.insert(k.DrawAt);
        names.insert(k.Name);
    }
    EXPECT_EQ(process.size(), KindCount);
    EXPECT_EQ(draw.size(), KindCount);
    EXPECT_EQ(names.size(), KindCount);
    EXPECT_EQ(*process.rbegin(), int32_t(KindCount) - 1);
    EXPECT_EQ(*draw.rbegin(), int32_t(KindCount) - 1);
}

TEST_F(KindsTest, EverySwitchedItemHasOneKindThatSwitchesOffAndTrims) {
    for (int32_t item = 0; item < ItemCount; ++item) {
        int kinds = 0;
        for (const TKind& k : Kinds)
            if (k.Items[0] == item || k.Items[1] == item) {
                ++kinds;
                EXPECT_NE(k.SwitchOff, nullptr) << k.Name;
                EXPECT_NE(k.Trim, nullptr) << k.Name;
            }
        // Particles and seeds have tools but no switch; the weather's
        // switches belong to the particles' option row.
        const bool switched = ItemRules[item].Switch != NoSwitch;
        EXPECT_EQ(kinds, switched ? 1 : 0) << "item " << item;
        EXPECT_EQ(ItemRules[item].HasAmount, switched) << "item " << item;
    }
}

TEST_F(KindsTest, ResetFreesEveryKindSilently) {
    OneOfEach();
    for (const TKind& k : Kinds) EXPECT_EQ(k.Count(), 1) << k.Name;
    EXPECT_EQ(WorldObjects(), KindCount + 3);  // the snake's three segments
    EXPECT_FALSE(WorldIsEmpty());
    RandomSeed(99);
    ResetWorld(ClientWidth, ClientHeight);
    EXPECT_TRUE(WorldIsEmpty());
    EXPECT_EQ(WorldObjects(), 0u);
    // No burst was thrown as the creatures went: no random number was drawn.
    const double afterReset = Random();
    RandomSeed(99);
    EXPECT_EQ(Random(), afterReset);
}

TEST_F(KindsTest, TheDigestHasALineForEveryKindInTheTablesOrder) {
    OneOfEach();
    const std::string digest = WorldDigest();
    size_t at = 0;
    for (const TKind& k : Kinds) {
        const size_t line = digest.find("\n" + std::string(k.Name) + " 1", at);
        ASSERT_NE(line, std::string::npos) << k.Name << " in\n" << digest;
        at = line + 1;
    }
}

TEST_F(KindsTest, ChecksFindABrokenObjectOfEachKind) {
    OneOfEach();
    for (const TKind& k : Kinds) EXPECT_EQ(k.Check(), "") << k.Name;
    // A fish that kept a seed after it was freed.
    TPestka other(0, 1, 1, 0, 0, 1, 1, 1, 1);
    RybkiList.Item(0)->TargetSeed = &other;
    const auto fish = std::find_if(Kinds.begin(), Kinds.end(), [](const TKind& k) { return std::string(k.Name) == "rybki"; });
    EXPECT_NE(fish->Check(), "");
    RybkiList.Item(0)->TargetSeed = nullptr;
    BoxDragged = true;  // no box is dragged
    const auto boxes = std::find_if(Kinds.begin(), Kinds.end(), [](const TKind& k) { return std::string(k.Name) == "boxes"; });
    EXPECT_EQ(boxes->Check(), "BoxDragged does not match the boxes");
}

const TKind& KindNamed(const std::string& name) {
    const auto k = std::find_if(Kinds.begin(), Kinds.end(), [&](const TKind& kind) { return kind.Name == name; });
    EXPECT_NE(k, Kinds.end()) << name;
    return *k;
}

// A seed a fish and a worm are going for, and a box a worm is going to.
struct TClaimed {
    TRybka* Fish;
    TRobak* SeedWorm;
    TRobak* BoxWorm;
};
TClaimed ClaimedSeedAndBox() {
    TPestka* seed = TPestka::Create(0, 20, 20, 0, 0, 1, 1, 1, 2);
    TButtonBox* box = TButtonBox::Create(0, 50, 50, 0, 0, 0);
    TClaimed c{TRybka::Create(30, 30, 0, 0), TRobak::Create(5, 40, 40), TRobak::Create(5, 60, 60)};
    c.Fish->Mode = 2;
    c.Fish->TargetSeed = seed;
    c.SeedWorm->Mode = 2;
    c.SeedWorm->TargetObject = seed;
    c.BoxWorm->Mode = 1;
    c.BoxWorm->TargetObject = box;
    return c;
}

TEST_F(KindsTest, WhoeverFreesAClaimedObjectDropsTheClaimsOnIt) {
    struct Case {
        const char* kind;
        bool clear;  // the clean slate, else the reset's free
        bool seedsGo, boxesGo;
    };
    const Case cases[] = {
        {"pestki", false, true, false},
        {"pestki", true, true, false},
        {"boxes", false, false, true},
    };
    for (const Case& c : cases) {
        ResetWorld(ClientWidth, ClientHeight);
        const TClaimed claimed = ClaimedSeedAndBox();
        // The claimed kind goes first, its claimants stay.
        const TKind& kind = KindNamed(c.kind);
        if (c.clear)
            kind.Clear();
        else
            kind.Free();
        const std::string what = std::string(c.kind) + (c.clear ? " cleared" : " freed");
        EXPECT_EQ(claimed.Fish->TargetSeed == nullptr, c.seedsGo) << what;
        EXPECT_EQ(claimed.SeedWorm->TargetObject == nullptr, c.seedsGo) << what;
        EXPECT_EQ(claimed.BoxWorm->TargetObject == nullptr, c.boxesGo) << what;
        for (const TKind& k : Kinds) EXPECT_EQ(k.Check(), "") << k.Name << " after " << what;
    }
}

TEST_F(KindsTest, FreeingTheKindsInAnyOrderLeavesNoClaimOnAFreedObject) {
    // The table's order and its reverse: each kind freed while the others
    // still stand must leave them sound.
    for (const bool reversed : {false, true}) {
        ResetWorld(ClientWidth, ClientHeight);
        ClaimedSeedAndBox();
        std::vector<const TKind*> order;
        for (const TKind& k : Kinds) order.push_back(&k);
        if (reversed) std::reverse(order.begin(), order.end());
        for (const TKind* gone : order) {
            gone->Free();
            for (const TKind& k : Kinds)
                EXPECT_EQ(k.Check(), "") << k.Name << " after " << gone->Name << (reversed ? " (reversed)" : "");
        }
        EXPECT_TRUE(WorldIsEmpty());
    }
}

}  // namespace
