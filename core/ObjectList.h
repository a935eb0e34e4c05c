#pragma once
// The root of every effect kind, and the owning list each kind keeps its
// objects in: deleting an item frees it, clearing the list frees them all.
// Freeing does nothing else: what a kind does as an object leaves (a burst,
// dropping the claims on it) is the `leave` call the kind passes in.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TObject {
public:
    virtual ~TObject() = default;
};

template <class T>
class TObjectList {
public:
    // Live objects; valid during an update pass too.
    int Count() const { return static_cast<int>(items_.size() - holes_); }

    // Index access is for use outside an update pass only, when the list has
    // no holes.
    T* Item(int i) const { return items_[static_cast<size_t>(i)].get(); }

    T* Add(std::unique_ptr<T> object) {
        items_.push_back(std::move(object));
        return items_.back().get();
    }

    // Frees every object.
    void Clear() {
        items_.clear();
        holes_ = 0;
    }
    // Calls leave on every object in list order, then frees them all. The
    // objects are taken out first, so a leave that adds to another list (a
    // burst) sees this one empty.
    template <class LeaveFn>
    void Clear(LeaveFn leave) {
        std::vector<std::unique_ptr<T>> gone;
        gone.swap(items_);
        holes_ = 0;
        for (auto& o : gone) std::invoke(leave, *o);
    }

    // Kills the objects from index `keep` on (a trim to the allowed number);
    // the next update pass frees them.
    void KillFrom(int keep) {
        for (int i = keep < 0 ? 0 : keep; i < Count(); ++i) Item(i)->Dead = true;
    }

    // The update pass of every kind: step each object in list order, reading
    // the count afresh so that objects added during the pass are stepped too,
    // and free each one that is dead after its step. Survivors are moved down
    // over the freed slots as the pass goes (stable compaction), so the pass
    // stays linear however many die. Until the pass ends, the slots between
    // the survivors and the object being stepped are empty; iteration skips
    // them, so a reader that walks the list during the pass still sees every
    // live object once, in list order. Each object that is dead after its
    // step gets leave, then is freed, before the next one steps.
    template <class StepFn, class LeaveFn>
    void UpdatePass(StepFn step, LeaveFn leave) {
        size_t w = 0;
        for (size_t r = 0; r < items_.size(); ++r) {
            T* o = items_[r].get();
            std::invoke(step, *o);
            if (o->Dead) {
                std::unique_ptr<T> dead = std::move(items_[r]);
                ++holes_;
                std::invoke(leave, *dead);  // may throw a burst into another list
            } else if (w != r) {
                items_[w] = std::move(items_[r]);
                ++w;
            } else {
                ++w;
            }
        }
        items_.resize(w);
        holes_ = 0;
    }
    template <class StepFn>
    void UpdatePass(StepFn step) {
        UpdatePass(step, [](T&) {});
    }

    class Iterator {
    public:
        Iterator(const std::vector<std::unique_ptr<T>>* v, size_t i) : v_(v), i_(i) { Skip(); }
        T* operator*() const { return (*v_)[i_].get(); }
        Iterator& operator++() {
            ++i_;
            Skip();
            return *this;
        }
        bool operator!=(const Iterator& o) const { return i_ != o.i_; }

    private:
        void Skip() {
            while (i_ < v_->size() && !(*v_)[i_]) ++i_;
        }
        const std::vector<std::unique_ptr<T>>* v_;
        size_t i_;
    };
    Iterator begin() const { return Iterator(&items_, 0); }
    Iterator end() const { return Iterator(&items_, items_.size()); }

private:
    std::vector<std::unique_ptr<T>> items_;
    size_t holes_ = 0;  // empty slots, only while an update pass runs
};
