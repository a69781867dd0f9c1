// The level proof's storage: the index of every state reached, filled by
// several threads at once and grown on the way, and the small table that
// numbers the states first met in one batch.
#include "headless/StateTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace {

// A state per number, all different; near neighbours differ in one field
// only, as the states of one batch mostly do.
PackedState stateNumber(std::uint32_t n)
{
    return PackedState{n & 0xFFFF, n >> 16 & 0xFF, n >> 24, 0};
}

}   // namespace

TEST(StateTableTest, StatesPlacedByTwoThreadsInTwoPartsAreAllFoundAfterEveryGrowth)
{
    BlockArray<PackedState> states;
    StateIndex index;
    const std::size_t BATCH = 7000;   // more than the first slots hold: the index grows several times
    for (std::size_t first = 0; first < 5 * BATCH; first += BATCH) {
        for (std::size_t n = first; n < first + BATCH; ++n)
            states.push_back(stateNumber(static_cast<std::uint32_t>(n)));
        // Growing empties the slots: then every state is placed again.
        const std::size_t from = index.makeRoom(BATCH) ? 0 : first;
        std::vector<std::uint32_t> left[2];
        std::thread other([&] { index.placePart(states, from, states.size(), 1, 2, left[1]); });
        index.placePart(states, from, states.size(), 0, 2, left[0]);
        other.join();
        index.placeLeft(states, left[0]);
        index.placeLeft(states, left[1]);
        index.addPlaced(states.size() - from);

        for (std::size_t n = 0; n < states.size(); ++n) {
            const PackedState s = stateNumber(static_cast<std::uint32_t>(n));
            ASSERT_EQ(static_cast<int>(n), index.find(s, StateIndex::hash(s), states)) << "state " << n;
        }
        const PackedState absent = stateNumber(static_cast<std::uint32_t>(states.size()));
        EXPECT_EQ(-1, index.find(absent, StateIndex::hash(absent), states));
    }
}

TEST(StateTableTest, ABatchTableNumbersEachNewStateOnceAndOnlyAmongItsOwn)
{
    BlockArray<PackedState> states;
    for (std::uint32_t n = 0; n < 10; ++n)
        states.push_back(stateNumber(n));   // numbered before the batch
    BatchIndex fresh;
    fresh.clear(4);
    // Met in this order: 100, 101, 100 again, 5 (a state of before the
    // batch, which this table does not know: taken as new, as its caller
    // only asks for states the large index did not have), 101 again.
    const std::uint32_t met[] = {100, 101, 100, 5, 101};
    const int want[] = {10, 11, 10, 12, 11};
    for (int i = 0; i < 5; ++i) {
        const PackedState s = stateNumber(met[i]);
        int n = fresh.findOrPlace(s, StateIndex::hash(s), states, 10);
        if (n < 0) {
            n = static_cast<int>(states.size());
            states.push_back(s);
        }
        EXPECT_EQ(want[i], n) << "the state met " << i + 1 << "th";
    }
    fresh.clear(4);
    const PackedState s = stateNumber(100);
    EXPECT_EQ(-1, fresh.findOrPlace(s, StateIndex::hash(s), states, 13)) << "a cleared table knows no state";
}
