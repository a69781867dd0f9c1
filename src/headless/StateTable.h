// The storage of the level proof, small enough for millions of states: a
// state packed into sixteen bytes, arrays that grow in blocks, and
// open-addressing indexes from a packed state to its number. Owns all it
// holds.
#ifndef POUNCE_STATE_TABLE_H
#define POUNCE_STATE_TABLE_H

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

// A fixed number of plain values in memory of their own, in huge pages where
// the system gives them: the search reads its tables at random, and with
// small pages most of those reads would also miss the processor's cache of
// page addresses. The memory starts zeroed. Owns it.
template <typename T> class LargeArray
{
    static_assert(std::is_trivially_copyable<T>::value, "a large array holds plain values");

public:
    LargeArray() = default;
    explicit LargeArray(std::size_t count) : count(count)
    {
        const std::size_t bytes = (count * sizeof(T) + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
        mapped = bytes + HUGE_PAGE;
        base = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED) {
            base = nullptr;
            throw std::bad_alloc();
        }
        const std::uintptr_t at = (reinterpret_cast<std::uintptr_t>(base) + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
        values = reinterpret_cast<T*>(at);
        ::madvise(values, bytes, MADV_HUGEPAGE);   // a hint: small pages serve as well, only slower
    }
    ~LargeArray()
    {
        if (base)
            ::munmap(base, mapped);
    }
    LargeArray(LargeArray&& o) noexcept { swap(o); }
    LargeArray& operator=(LargeArray&& o) noexcept
    {
        LargeArray(std::move(o)).swap(*this);
        return *this;
    }
    LargeArray(const LargeArray&) = delete;
    LargeArray& operator=(const LargeArray&) = delete;

    T& operator[](std::size_t i) { return values[i]; }
    const T& operator[](std::size_t i) const { return values[i]; }
    std::size_t size() const { return count; }

private:
    static constexpr std::size_t HUGE_PAGE = std::size_t(2) << 20;
    void* base = nullptr;
    std::size_t mapped = 0;
    T* values = nullptr;
    std::size_t count = 0;

    void swap(LargeArray& o) noexcept
    {
        std::swap(base, o.base);
        std::swap(mapped, o.mapped);
        std::swap(values, o.values);
        std::swap(count, o.count);
    }
};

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
            blocks.emplace_back(BLOCK);
        blocks.back()[count % BLOCK] = value;
        ++count;
    }
    T& operator[](std::size_t i) { return blocks[i / BLOCK][i % BLOCK]; }
    const T& operator[](std::size_t i) const { return blocks[i / BLOCK][i % BLOCK]; }
    std::size_t size() const { return count; }
    // The memory the blocks hold.
    std::size_t bytes() const { return blocks.size() * BLOCK * sizeof(T); }

private:
    // Two megabytes a block, one huge page.
    static constexpr std::size_t BLOCK = (std::size_t(2) << 20) / sizeof(T);
    static_assert((BLOCK & (BLOCK - 1)) == 0, "a block's index is a shift");
    std::vector<LargeArray<T>> blocks;
    std::size_t count = 0;
};

// The number of each packed state, by open addressing over the states' own
// array: a slot of four bytes holds a state's number and four bits of its
// hash, so that most slots of other states are passed over without reading
// those states (the states are far larger than the caches, and every read of
// one waits on memory). The index keeps no copy of the states.
class StateIndex
{
public:
    StateIndex() : slots(1024) {}

    // The slot hash of a state: worked out by the caller, so that it can be
    // worked out ahead, on any thread.
    static std::uint64_t hash(const PackedState& s)
    {
        std::uint64_t h = (std::uint64_t(s.box) << 32 | s.motion) * 0x9E3779B97F4A7C15ull;
        h ^= (h >> 29) + s.sets * 0xC2B2AE3D27D4EB4Full;
        h *= 0xBF58476D1CE4E5B9ull;
        return h ^ (h >> 31);
    }

    // Asks the processor for the slot of hash h ahead of its use.
    void prefetch(std::uint64_t h) const { __builtin_prefetch(&slots[h & (slots.size() - 1)]); }

    // Asks for the state in the slot of hash h, once the slot is at hand.
    void prefetchState(std::uint64_t h, const BlockArray<PackedState>& states) const
    {
        const std::uint32_t slot = slots[h & (slots.size() - 1)];
        if (slot != EMPTY && tagOf(slot) == tagOf(h))
            __builtin_prefetch(&states[numberOf(slot)]);
    }

    // The number of s (of hash h) among states, or -1; reads only, so
    // several threads may ask at once while no state is placed.
    int find(const PackedState& s, std::uint64_t h, const BlockArray<PackedState>& states) const
    {
        const std::size_t mask = slots.size() - 1;
        for (std::size_t at = h & mask;; at = (at + 1) & mask) {
            const std::uint32_t slot = slots[at];
            if (slot == EMPTY)
                return -1;
            if (tagOf(slot) == tagOf(h) && states[numberOf(slot)] == s)
                return numberOf(slot);
        }
    }

    // Makes room for `more` states besides those placed. When there is too
    // little, the slots are made anew, twice as many and all free, and the
    // answer is true: the caller then places every state again.
    bool makeRoom(std::size_t more)
    {
        std::size_t size = slots.size();
        while ((used + more) * 4 > size * 3)
            size *= 2;
        if (size == slots.size())
            return false;
        slots = LargeArray<std::uint32_t>(size);
        used = 0;
        return true;
    }

    // Places those of states[first] to states[last - 1] whose home slot lies
    // in part `part` of `parts` equal parts of the slots: states that are
    // none of those placed before nor equal to each other, so only a free
    // slot is looked for. A state whose free slot would lie past its part's
    // end is left, in `left`, for placeLeft. So several threads may place at
    // once, each a part of its own (and no thread reads meanwhile), and none
    // writes where another does.
    void placePart(const BlockArray<PackedState>& states, std::size_t first, std::size_t last, std::size_t part,
                   std::size_t parts, std::vector<std::uint32_t>& left)
    {
        const std::size_t mask = slots.size() - 1;
        const std::size_t begin = slots.size() / parts * part;
        const std::size_t end = part + 1 == parts ? slots.size() : slots.size() / parts * (part + 1);
        // The part's states of a run, with their home slots: found by
        // reading the states in order, then placed with their slots asked
        // for ahead.
        const std::size_t RUN = 1 << 15;
        const std::size_t AHEAD = 8;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> mine;   // home slot, slot's value
        mine.reserve(RUN);
        for (std::size_t from = first; from < last; from += RUN) {
            mine.clear();
            for (std::size_t n = from; n < std::min(last, from + RUN); ++n) {
                const std::uint64_t h = hash(states[n]);
                const std::size_t home = h & mask;
                if (home >= begin && home < end)
                    mine.push_back({static_cast<std::uint32_t>(home), slotOf(h, static_cast<int>(n))});
            }
            for (std::size_t i = 0; i < mine.size(); ++i) {
                if (i + AHEAD < mine.size())
                    __builtin_prefetch(&slots[mine[i + AHEAD].first]);
                std::size_t at = mine[i].first;
                while (at < end && slots[at] != EMPTY)
                    ++at;
                if (at == end)
                    left.push_back(static_cast<std::uint32_t>(numberOf(mine[i].second)));
                else
                    slots[at] = mine[i].second;
            }
        }
    }

    // Places the states placePart left, by one thread.
    void placeLeft(const BlockArray<PackedState>& states, const std::vector<std::uint32_t>& left)
    {
        const std::size_t mask = slots.size() - 1;
        for (const std::uint32_t n : left) {
            const std::uint64_t h = hash(states[n]);
            std::size_t at = h & mask;
            while (slots[at] != EMPTY)
                at = (at + 1) & mask;
            slots[at] = slotOf(h, static_cast<int>(n));
        }
    }

    // The memory the slots hold now, and once they have grown for `states`
    // states in all.
    std::size_t bytes() const { return slots.size() * sizeof(std::uint32_t); }
    std::size_t bytesFor(std::size_t states) const
    {
        std::size_t size = slots.size();
        while (states * 4 > size * 3)
            size *= 2;
        return size * sizeof(std::uint32_t);
    }

    // Counts the states placePart and placeLeft placed.
    void addPlaced(std::size_t count) { used += count; }

    // Gives the memory back once no state is added any more.
    void release() { slots = LargeArray<std::uint32_t>(); }

    // States are numbered below this; the bits above a slot's number hold
    // the tag.
    static constexpr std::uint32_t MAX_STATES = (std::uint32_t(1) << 28) - 2;

private:
    // A slot holds the tag and the state's number plus one, so that a slot
    // of zeros is free and fresh memory, which the system gives zeroed, is a
    // table of free slots without a pass over it.
    static constexpr std::uint32_t NUMBER_BITS = (std::uint32_t(1) << 28) - 1;
    static constexpr std::uint32_t EMPTY = 0;
    LargeArray<std::uint32_t> slots;
    std::size_t used = 0;

    static std::uint32_t slotOf(std::uint64_t h, int n) { return tagOf(h) | (static_cast<std::uint32_t>(n) + 1); }
    static std::uint32_t tagOf(std::uint64_t h) { return static_cast<std::uint32_t>(h >> 32) & ~NUMBER_BITS; }
    static std::uint32_t tagOf(std::uint32_t slot) { return slot & ~NUMBER_BITS; }
    static int numberOf(std::uint32_t slot) { return static_cast<int>(slot & NUMBER_BITS) - 1; }
};

// The numbers of the states first met in one batch of the search, by open
// addressing over the states' own array like the index, but sized for the
// batch, so that it stays in the processor's cache.
class BatchIndex
{
public:
    // Empties the table, with room for `count` states.
    void clear(std::size_t count)
    {
        std::size_t size = 1024;
        while (size < count * 2)
            size *= 2;
        slots.assign(size, 0);
    }

    // The number of s (of hash h) among states[first] onwards, or -1 after
    // taking states.size() for it (the caller then appends s to states).
    int findOrPlace(const PackedState& s, std::uint64_t h, const BlockArray<PackedState>& states, std::size_t first)
    {
        const std::size_t mask = slots.size() - 1;
        for (std::size_t at = h & mask;; at = (at + 1) & mask) {
            const std::uint32_t slot = slots[at];
            if (slot == 0) {
                slots[at] = static_cast<std::uint32_t>(states.size() - first + 1);
                return -1;
            }
            const std::size_t n = first + slot - 1;
            if (states[n] == s)
                return static_cast<int>(n);
        }
    }

private:
    std::vector<std::uint32_t> slots;   // a state's place from `first`, plus one; 0: free
};

#endif
