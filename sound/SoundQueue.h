#pragma once
// A queue from one producer thread to one consumer thread that neither ever
// waits on: the tick pushes, the audio callback pops. Full means the push is
// refused and the item dropped; a sound missed is better than a tick late.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

template <typename T, size_t N>
class TSoundQueue {
    static_assert(N > 0 && (N & (N - 1)) == 0, "a power of two, so that the indices may wrap");

public:
    // Producer only.
    bool Push(const T& item) {
        const uint32_t head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) == N) return false;
        items_[head & (N - 1)] = item;
        head_.store(head + 1, std::memory_order_release);
        return true;
    }
    // Consumer only.
    bool Pop(T& item) {
        const uint32_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire)) return false;
        item = items_[tail & (N - 1)];
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

private:
    static_assert(std::atomic<uint32_t>::is_always_lock_free);
    std::array<T, N> items_{};
    // Apart, so that the two threads do not share a cache line.
    alignas(64) std::atomic<uint32_t> head_{0};
    alignas(64) std::atomic<uint32_t> tail_{0};
};
