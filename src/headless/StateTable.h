// The storage of the level proof, small enough for millions of states: a
// state packed into sixteen bytes, arrays that grow in blocks, and an
// open-addressing index from a packed state to its number. Owns all it holds.
#ifndef POUNCE_STATE_TABLE_H
#define POUNCE_STATE_TABLE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// A state as the search keeps it: the cat's box in the first word; its
// speeds, action, facing and the ticks of a rocket in flight in the second;
// in the third the number of the pair (cells cleared, cells the rocket will
// clear), which a table of its own holds. The fourth numbers the rocket put
// back with the state, which is no part of what the state is.
struct PackedState
{
    std::uint32_t box;
    std::uint32_t motion;
    std::uint32_t sets;
    std::uint32_t rocket;
    bool operator==(const PackedState& o) const { return box == o.box && motion == o.motion && sets == o.sets; }
};

// An array that grows a block at a time: growing never copies what it holds,
// so it never needs room for two copies at once.
template <typename T> class BlockArray
{
public:
    void push_back(const T& value)
    {
        if (count % BLOCK == 0)
            blocks.emplace_back(new T[BLOCK]);
        blocks.back()[count % BLOCK] = value;
        ++count;
    }
    T& operator[](std::size_t i) { return blocks[i / BLOCK][i % BLOCK]; }
    const T& operator[](std::size_t i) const { return blocks[i / BLOCK][i % BLOCK]; }
    std::size_t size() const { return count; }

private:
    static const std::size_t BLOCK = std::size_t(1) << 16;
    std::vector<std::unique_ptr<T[]>> blocks;
    std::size_t count = 0;
};

// The number of each packed state, by open addressing over the states' own
// array: a slot holds a state's number or -1, so the index costs four bytes a
// slot and keeps no copy of the states.
class StateIndex
{
public:
    StateIndex() : slots(1024, -1) {}

    // The number of s among states, or -1 after putting `next` in its place
    // (the caller then appends s to states as number `next`).
    int findOrPlace(const PackedState& s, const BlockArray<PackedState>& states, int next)
    {
        if ((used + 1) * 4 > slots.size() * 3)
            grow(states);
        std::size_t mask = slots.size() - 1;
        for (std::size_t at = hash(s) & mask;; at = (at + 1) & mask) {
            const int n = slots[at];
            if (n < 0) {
                slots[at] = next;
                ++used;
                return -1;
            }
            if (states[n] == s)
                return n;
        }
    }

    // Gives the memory back once no state is added any more.
    void release() { std::vector<int>().swap(slots); }

private:
    std::vector<int> slots;
    std::size_t used = 0;

    static std::size_t hash(const PackedState& s)
    {
        std::uint64_t h = (std::uint64_t(s.box) << 32 | s.motion) * 0x9E3779B97F4A7C15ull;
        h ^= (h >> 29) + s.sets * 0xC2B2AE3D27D4EB4Full;
        h *= 0xBF58476D1CE4E5B9ull;
        return static_cast<std::size_t>(h ^ (h >> 31));
    }

    void grow(const BlockArray<PackedState>& states)
    {
        std::vector<int> old(slots.size() * 2, -1);
        old.swap(slots);
        const std::size_t mask = slots.size() - 1;
        for (int n : old)
            if (n >= 0) {
                std::size_t at = hash(states[n]) & mask;
                while (slots[at] >= 0)
                    at = (at + 1) & mask;
                slots[at] = n;
            }
    }
};

#endif
