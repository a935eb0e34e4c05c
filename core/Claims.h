#pragma once
// Claims: an object of one kind that keeps a pointer to an object of another
// (a fish's target seed, a worm's target box) has made a claim on it. The
// target's kind drops every claim before the target can be freed, by calling
// DropClaims; each claiming kind registers, once, how to drop its own
// objects' claims on a target of that kind. Registering from a namespace-scope
// object in the claiming kind's unit is enough, so a new kind that keeps such
// a pointer cannot forget:
//   const TClaims<TPestka>::Clearer ClearFishClaims([](const TPestka* seed, TLeaving why) { ... });
#include <vector>

enum class TLeaving {
    Bursting,  // the target stays in its list a while: drop goal-seeking claims
    Freed,     // the target is about to be freed: drop every claim
};

template <class Target>
class TClaims {
public:
    using ClearFn = void (*)(const Target* target, TLeaving why);

    struct Clearer {
        explicit Clearer(ClearFn clear) { Registry().push_back(clear); }
    };

    static void DropClaims(const Target* target, TLeaving why) {
        for (ClearFn clear : Registry()) clear(target, why);
    }

private:
    // Made on first use, as registrars in other units may run before this
    // one's globals are initialised, and never freed, so that it outlives
    // every list.
    static std::vector<ClearFn>& Registry() {
        static auto* clearers = new std::vector<ClearFn>;
        return *clearers;
    }
};
