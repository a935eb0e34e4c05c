#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/ObjectList.h"

namespace {

struct Thing;
TObjectList<Thing>* Things = nullptr;
std::vector<int>* Log = nullptr;

// Dies in the step after its countdown runs out; while it steps it looks at
// the whole list, as a reader during another object's pass would.
struct Thing : TObject {
    Thing(int id, int lives) : Id(id), Lives(lives) {}
    ~Thing() override { Freed.push_back(Id); }
    // What the kind does as the object leaves: here, a mark in the log.
    void Leave() {
        Log->push_back(-Id);
        LeftWith.push_back(Things->Count());
    }
    void Step() {
        std::vector<int> seen;
        for (const Thing* t : *Things) seen.push_back(t->Id);
        Seen.push_back(seen);
        Log->push_back(Id);
        if (--Lives <= 0) Dead = true;
        if (Id == 2 && Spawn) {
            Spawn = false;
            Things->Add(std::make_unique<Thing>(9, 5));
        }
    }
    int Id, Lives;
    bool Dead = false;
    bool Spawn = true;
    static std::vector<std::vector<int>> Seen;
    static std::vector<int> Freed;
    static std::vector<int> LeftWith;  // the list's count at each Leave
};
std::vector<std::vector<int>> Thing::Seen;
std::vector<int> Thing::Freed;
std::vector<int> Thing::LeftWith;

class ObjectListTest : public ::testing::Test {
protected:
    void SetUp() override {
        Things = &list;
        Log = &log;
        Thing::Seen.clear();
        Thing::Freed.clear();
        Thing::LeftWith.clear();
    }
    void TearDown() override {
        list.Clear();
        Things = nullptr;
        Log = nullptr;
    }
    TObjectList<Thing> list;
    std::vector<int> log;
};

TEST_F(ObjectListTest, PassFreesTheDeadAtOnceAndKeepsTheOrder) {
    // Lives: 1 and 3 die in this pass, 2 spawns 9, which is stepped too.
    list.Add(std::make_unique<Thing>(1, 1));
    list.Add(std::make_unique<Thing>(2, 5));
    list.Add(std::make_unique<Thing>(3, 1));
    list.Add(std::make_unique<Thing>(4, 5));
    list.UpdatePass(&Thing::Step, &Thing::Leave);
    // Each dead one leaves and is freed right after its own step, before the
    // next step.
    EXPECT_EQ(log, (std::vector<int>{1, -1, 2, 3, -3, 4, 9}));
    EXPECT_EQ(Thing::Freed, (std::vector<int>{1, 3}));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Item(0)->Id, 2);
    EXPECT_EQ(list.Item(1)->Id, 4);
    EXPECT_EQ(list.Item(2)->Id, 9);
    // A reader walking the list during the pass sees every live object
    // once, in list order, never a freed one.
    const std::vector<std::vector<int>> seen = {
        {1, 2, 3, 4}, {2, 3, 4}, {2, 3, 4, 9}, {2, 4, 9}, {2, 4, 9}};
    EXPECT_EQ(Thing::Seen, seen);
}

TEST_F(ObjectListTest, ClearFreesSilentlyOrLetsEachLeaveInOrderFirst) {
    for (int id = 1; id <= 3; ++id) list.Add(std::make_unique<Thing>(id, 1));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(log.empty()) << "freeing did something else";
    EXPECT_EQ(Thing::Freed.size(), 3u);

    Thing::Freed.clear();
    for (int id = 1; id <= 3; ++id) list.Add(std::make_unique<Thing>(id, 1));
    list.Clear(&Thing::Leave);
    EXPECT_EQ(log, (std::vector<int>{-1, -2, -3}));
    // Taken out first: a leave that looks at (or adds to) the list finds it empty.
    EXPECT_EQ(Thing::LeftWith, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Thing::Freed.size(), 3u);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(ObjectListTest, KillFromMarksOnlyTheObjectsBeyondTheAllowedNumber) {
    struct Case { int keep; std::vector<bool> dead; };
    const Case cases[] = {
        {0, {true, true, true}}, {2, {false, false, true}}, {3, {false, false, false}},
        {5, {false, false, false}}, {-1, {true, true, true}},
    };
    for (const Case& c : cases) {
        list.Clear();
        for (int id = 1; id <= 3; ++id) list.Add(std::make_unique<Thing>(id, 1));
        list.KillFrom(c.keep);
        std::vector<bool> dead;
        for (const Thing* t : list) dead.push_back(t->Dead);
        EXPECT_EQ(dead, c.dead) << "keep " << c.keep;
    }
}

}  // namespace
