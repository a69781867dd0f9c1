// The cat's action machine: which requests each action accepts and what an
// accepted one does; speed limits, walking impulses, facing and the current
// sequence.
#include "Cat.h"
#include "DeathSequence.h"
#include "Exception.h"
#include "FXLib.h"
#include "IDLESequence.h"
#include "JumpSequence.h"
#include "LevelFixture.h"
#include "RocketSequence.h"
#include "RopeSequence.h"
#include "RopeUpSequence.h"
#include "ShovelSequence.h"
#include "WalkSequence.h"
#include "World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// The concrete class of the sequence the cat shows now.
const std::type_info& sequenceKind(const Cat& cat)
{
    // typeid gives the runtime class only because it is applied to the dereferenced object;
    // applied to the pointer it would name SequencedSprite. A null sequence makes it throw
    // std::bad_typeid, so ask only while the cat shows one.
    const SequencedSprite* shown = cat.getCurrentSequence();
    return typeid(*shown);
}

}

namespace {

// Flat ground, the spawn in the middle, open sky and room on both sides.
// clang-format off
const std::vector<std::string> FLAT = {
    "................",
    "................",
    "................",
    "................",
    "................",
    ".......S........",
    "################",
};
// clang-format on
const int SPAWN_X = 7 * 32;
// The S in FLAT is at column 7, row 5 of 32-pixel cells, so the spawn is (224, 160). A cat 32
// pixels high placed there ends at 192, the top of the ground row.
const int SPAWN_Y = 5 * 32;

// The actions getAction can answer in these tests. The four requests left out here (land, item
// end, rope end, reset) leave the cat idle, as storedFor has it.
const CAT_ACTION STORED_ACTIONS[] = {ACTION_IDLE, ACTION_WALK,  ACTION_JUMP, ACTION_USE_ITEM,
                                     ACTION_ROPE, ACTION_DYING, ACTION_DEAD, ACTION_EXIT};
const CAT_ACTION ALL_REQUESTS[] = {ACTION_IDLE,     ACTION_WALK, ACTION_JUMP,     ACTION_LAND,
                                   ACTION_USE_ITEM, ACTION_ROPE, ACTION_ITEM_END, ACTION_ROPE_END,
                                   ACTION_DYING,    ACTION_DEAD, ACTION_EXIT,     ACTION_RESET};

// The enum value is the index, so the names must stay in the enum's order, and a new action needs
// its name here or the lookup runs past the array.
const char* nameOf(CAT_ACTION a)
{
    static const char* const names[] = {"IDLE",     "WALK",     "JUMP",  "LAND", "USE_ITEM", "ROPE",
                                        "ITEM_END", "ROPE_END", "DYING", "DEAD", "EXIT",     "RESET"};
    return names[a];
}

// What each stored action accepts while the cat stands on the ground with no
// projectile in flight.
std::vector<CAT_ACTION> acceptedBy(CAT_ACTION state)
{
    std::vector<CAT_ACTION> all(std::begin(ALL_REQUESTS), std::end(ALL_REQUESTS));
    std::vector<CAT_ACTION> result;
    switch (state) {
    case ACTION_IDLE:
    case ACTION_WALK:
        // Standing or walking, the cat accepts eleven of the twelve requests; only the action it
        // is already in is refused, so holding an arrow does not restart the walk.
        for (CAT_ACTION r : all)
            if (r != state)
                result.push_back(r);
        return result;
    // From here down the lists are short: a jump ends only by landing, and even a request to die
    // is refused until then.
    case ACTION_JUMP: return {ACTION_LAND};
    case ACTION_USE_ITEM: return {ACTION_ITEM_END, ACTION_ROPE};
    case ACTION_ROPE: return {ACTION_ROPE_END};
    case ACTION_DYING: return {ACTION_DEAD};
    case ACTION_DEAD: return {ACTION_RESET};
    case ACTION_EXIT: return {ACTION_RESET};
    default: return {};
    }
}

// The action an accepted request leaves behind. The requests that end something come back as idle:
// a rope end accepted on the rope is stored as ACTION_IDLE, while a jump is stored as itself.
CAT_ACTION storedFor(CAT_ACTION request)
{
    switch (request) {
    case ACTION_LAND:
    case ACTION_ITEM_END:
    case ACTION_ROPE_END:
    case ACTION_RESET: return ACTION_IDLE;
    default: return request;
    }
}

// The sound an accepted request asks for with the shovel in hand, or -1.
int soundFor(CAT_ACTION request)
{
    switch (request) {
    case ACTION_JUMP: return FX_JUMP;
    case ACTION_DYING: return FX_DEATH;
    case ACTION_USE_ITEM: return FX_DIG;
    default: return -1;
    }
}

// Brings a cat standing idle on the ground into the stored action by the
// ways the game itself gets there.
void enter(Cat& cat, CAT_ACTION state)
{
    switch (state) {
    case ACTION_IDLE: break;
    // From standing, the first goRight only changes the action; the speed is still 0 after it.
    case ACTION_WALK: cat.goRight(); break;
    case ACTION_JUMP: cat.setAction(ACTION_JUMP); break;
    case ACTION_USE_ITEM:
        cat.setCurItem(ITEM_SHOVEL);
        cat.setAction(ACTION_USE_ITEM);
        break;
    case ACTION_ROPE:
        cat.setCurItem(ITEM_HOOK);
        cat.setUPPressed(false);
        cat.setAction(ACTION_USE_ITEM);
        // stopHook(true) is what takes a thrown hook on to the rope, so the throw has to be under
        // way before it.
        cat.stopHook(true);
        cat.setCurItem(ITEM_SHOVEL);
        break;
    case ACTION_DYING: cat.setAction(ACTION_DYING); break;
    case ACTION_DEAD:
        // Dying comes first, as in the game. The step to dead costs a life, so a caller comparing
        // lives must read them after enter has returned.
        cat.setAction(ACTION_DYING);
        cat.setAction(ACTION_DEAD);
        break;
    case ACTION_EXIT: cat.setAction(ACTION_EXIT); break;
    default: break;
    }
}

std::array<int, FX_TOTAL> soundCounts(FXLib& fx)
{
    std::array<int, FX_TOTAL> counts{};
    for (int id = 0; id < FX_TOTAL; id++)
        counts[id] = fx.getPlayCount(static_cast<SOUND_FX>(id));
    return counts;
}

// Tries each concrete class in turn, since the direction is asked of the concrete sequence. A null
// pointer fails every cast and ends in the failure below.
DIRECTION facingOf(SequencedSprite* seq)
{
    if (auto s = dynamic_cast<WalkSequence*>(seq))
        return s->getDir();
    if (auto s = dynamic_cast<IDLESequence*>(seq))
        return s->getDir();
    if (auto s = dynamic_cast<ShovelSequence*>(seq))
        return s->getDir();
    if (auto s = dynamic_cast<RocketSequence*>(seq))
        return s->getDir();
    if (auto s = dynamic_cast<RopeSequence*>(seq))
        return s->getDir();
    if (auto s = dynamic_cast<RopeUpSequence*>(seq))
        return s->getDir();
    if (auto s = dynamic_cast<JumpSequence*>(seq))
        return s->getDir();
    if (auto s = dynamic_cast<DeathSequence*>(seq))
        return s->getDir();
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded and some direction is returned to let the test go on.
    ADD_FAILURE() << "no sequence to ask for its facing";
    return DIR_RIGHT;
}

}

TEST(CatAction, EveryStoredActionAgainstEveryRequest)
{
    LevelWorld level(FLAT);
    // The sound counters belong to the level and keep growing over all 96 pairs, which is why each
    // pair compares the counts before and after its request.
    FXLib& fx = level.fx();

    for (CAT_ACTION state : STORED_ACTIONS) {
        std::vector<CAT_ACTION> accepted = acceptedBy(state);
        for (CAT_ACTION request : ALL_REQUESTS) {
            SCOPED_TRACE(std::string(nameOf(state)) + " asked for " + nameOf(request));
            // A new cat for each pair, so lives, speed, item and action left by one request cannot
            // reach the next.
            Cat cat(&level.world());
            cat.setPosition(SPAWN_X, SPAWN_Y);
            enter(cat, state);
            ASSERT_EQ(state, cat.getAction());
            // One tick moves the action's counter from 0 to 1. An accepted request sets it back to
            // 0 and a refused one leaves it at 1, which tells the two apart even when the stored
            // action is the same.
            cat.animate();
            ASSERT_EQ(1, cat.getActionTicks());
            ASSERT_EQ(state, cat.getAction());
            // Set after the tick, so that the tick cannot alter it. 4 is inside the limit of 6 and
            // is not 0, so a request that stops the run shows.
            cat.setSpeed(4, cat.getSpeedY());

            int speedYBefore = cat.getSpeedY();
            int livesBefore = cat.getLives();
            std::array<int, FX_TOTAL> soundsBefore = soundCounts(fx);

            cat.setAction(request);

            bool isAccepted = false;
            for (CAT_ACTION a : accepted)
                isAccepted = isAccepted || a == request;
            CAT_ACTION expected = isAccepted ? storedFor(request) : state;
            EXPECT_EQ(expected, cat.getAction());
            EXPECT_EQ(isAccepted ? 0 : 1, cat.getActionTicks());
            // Jumping and taking the rope carry the horizontal speed on; every other accepted
            // request stops it, walking included. Idle asked to jump keeps 4, idle asked to walk
            // drops to 0.
            bool keepsRun = !isAccepted || request == ACTION_JUMP || request == ACTION_ROPE;
            EXPECT_EQ(keepsRun ? 4 : 0, cat.getSpeedX());
            // Up is negative: a jump starts at -11, and no other request touches the vertical
            // speed.
            EXPECT_EQ(isAccepted && request == ACTION_JUMP ? -11 : speedYBefore, cat.getSpeedY());
            // The life goes when the cat is dead, not when it starts dying.
            EXPECT_EQ(isAccepted && request == ACTION_DEAD ? livesBefore - 1 : livesBefore, cat.getLives());
            // A dead cat has no size; in the other seven stored actions it measures 32 by 32.
            int size = expected == ACTION_DEAD ? 0 : 32;
            EXPECT_EQ(size, cat.getW());
            EXPECT_EQ(size, cat.getH());
            EXPECT_EQ(nullptr, cat.getProjectile());

            std::array<int, FX_TOTAL> soundsAfter = soundCounts(fx);
            // Every sound is checked, not just the expected one, so a request that plays a wrong
            // or an extra sound fails too. A refused request must leave all the counts as they
            // were.
            for (int id = 0; id < FX_TOTAL; id++) {
                int asked = isAccepted && soundFor(request) == id ? 1 : 0;
                EXPECT_EQ(asked, soundsAfter[id] - soundsBefore[id]) << "sound " << id;
            }
        }
    }
}

TEST(CatAction, InTheAirNeitherJumpNorItemStarts)
{
    LevelWorld level(FLAT);
    Cat& cat = level.cat();
    // At y 32 the cat's lower edge is at 64, well above the ground at 192.
    cat.setPosition(SPAWN_X, 32);
    ASSERT_FALSE(cat.isTouchingGround());

    cat.setAction(ACTION_JUMP);
    cat.setAction(ACTION_USE_ITEM);
    EXPECT_EQ(ACTION_IDLE, cat.getAction());
    EXPECT_EQ(0, level.fx().getPlayCount(FX_JUMP));
    EXPECT_EQ(0, level.fx().getPlayCount(FX_DIG));

    // Mid-jump, letting go of the arrows does not stop the run-up.
    cat.setPosition(SPAWN_X, SPAWN_Y);
    // Two calls are needed for a run-up: the first starts the walk at speed 0, the second adds 2.
    // That 2 must still be there after the refused requests below.
    cat.goRight();
    cat.goRight();
    cat.setAction(ACTION_JUMP);
    catTick(cat);
    cat.setAction(ACTION_IDLE);
    cat.setAction(ACTION_JUMP);
    cat.setAction(ACTION_USE_ITEM);
    EXPECT_EQ(ACTION_JUMP, cat.getAction());
    EXPECT_EQ(2, cat.getSpeedX());
    // One jump sound for two jump requests: the one made in the air was refused.
    EXPECT_EQ(1, level.fx().getPlayCount(FX_JUMP));
}

TEST(CatAction, AcceptedRequestsRestartTheirSequenceRepeatedOnesDoNot)
{
    LevelWorld level(FLAT);
    Cat& cat = level.cat();

    cat.goRight();
    for (int i = 0; i < 3; i++)
        catTick(cat);
    ASSERT_EQ(ACTION_WALK, cat.getAction());
    ASSERT_EQ(3, cat.getCurrentSequence()->getCurStep());
    // A repeated request must leave both the sequence and the tick counter at 3; a restart would
    // freeze a walking cat on its first picture while the arrow is held.
    cat.setAction(ACTION_WALK);
    EXPECT_EQ(3, cat.getCurrentSequence()->getCurStep());
    EXPECT_EQ(3, cat.getActionTicks());

    cat.setAction(ACTION_IDLE);
    cat.goRight();
    EXPECT_EQ(0, cat.getCurrentSequence()->getCurStep());

    // The shovel animation plays once and holds; the next use starts it over.
    cat.setAction(ACTION_IDLE);
    cat.setCurItem(ITEM_SHOVEL);
    cat.setAction(ACTION_USE_ITEM);
    // A shovel use lasts seven ticks: after six the cat is still digging, and the seventh brings
    // it back to idle.
    for (int i = 0; i < 6; i++)
        catTick(cat);
    ASSERT_EQ(ACTION_USE_ITEM, cat.getAction());
    EXPECT_EQ(1, cat.getCurrentSequence()->getCurStep());
    catTick(cat);
    ASSERT_EQ(ACTION_IDLE, cat.getAction());
    cat.setAction(ACTION_USE_ITEM);
    EXPECT_EQ(0, cat.getCurrentSequence()->getCurStep());
}

TEST(CatAction, SpeedsAreClampedAndWalkingAddsTwoUpToSix)
{
    LevelWorld level(FLAT);
    Cat& cat = level.cat();

    struct Clamp
    {
        int sx, sy, wantX, wantY;
    };
    const std::vector<Clamp> clamps = {
        {7, -31, 6, -30}, {-9, 45, -6, 30}, {6, 30, 6, 30}, {-6, -30, -6, -30}, {3, -4, 3, -4},
    };
    // The axes are limited separately, 6 across and 30 up or down: (7, -31) becomes (6, -30),
    // while values exactly on a limit stay.
    for (const Clamp& c : clamps) {
        SCOPED_TRACE(std::to_string(c.sx) + ", " + std::to_string(c.sy));
        cat.setSpeed(c.sx, c.sy);
        EXPECT_EQ(c.wantX, cat.getSpeedX());
        EXPECT_EQ(c.wantY, cat.getSpeedY());
    }

    cat.setSpeed(0, 0);
    // The first call enters the walk, which sets the speed to 0; the next three add 2 each, and
    // the fifth is held at 6.
    for (int want : {0, 2, 4, 6, 6}) {
        cat.goRight();
        EXPECT_EQ(want, cat.getSpeedX());
        EXPECT_EQ(ACTION_WALK, cat.getAction());
    }
    // Going idle stops the run, so the count to the left starts from 0 as well.
    cat.setAction(ACTION_IDLE);
    for (int want : {0, -2, -4, -6, -6}) {
        cat.goLeft();
        EXPECT_EQ(want, cat.getSpeedX());
        EXPECT_EQ(ACTION_WALK, cat.getAction());
    }
}

TEST(CatAction, AllEightSequencesShareOneFacing)
{
    LevelWorld level(FLAT);
    Cat cat(&level.world());
    cat.setPosition(SPAWN_X, SPAWN_Y);
    EXPECT_EQ(DIR_RIGHT, facingOf(cat.getCurrentSequence()));

    // The facing is taken from the sign of the speed when setSequencesDirection is called. The cat
    // is turned left once here and never again, so each sequence checked below must have received
    // that one turn.
    cat.setSpeed(-2, 0);
    cat.setSequencesDirection();
    cat.setSpeed(0, 0);
    cat.setSequencesDirection();   // standing still keeps the facing

    std::vector<std::string> seen;
    auto check = [&](const char* what) {
        SCOPED_TRACE(what);
        ASSERT_NE(nullptr, cat.getCurrentSequence());
        EXPECT_EQ(DIR_LEFT, facingOf(cat.getCurrentSequence()));
        seen.push_back(sequenceKind(cat).name());
    };
    check("idle");
    // goRight does not turn the cat by itself: it walks here still facing left.
    cat.goRight();
    check("walk");
    cat.setAction(ACTION_JUMP);
    check("jump");
    cat.setAction(ACTION_LAND);
    cat.setCurItem(ITEM_SHOVEL);
    cat.setAction(ACTION_USE_ITEM);
    check("shovel");
    cat.setAction(ACTION_ITEM_END);
    cat.setCurItem(ITEM_ROCKETLAUNCHER);
    cat.setAction(ACTION_USE_ITEM);
    check("rocket");
    // The rocket is removed before the use is ended, so the hook is thrown with no projectile in
    // flight.
    cat.destroyProjectile();
    cat.setAction(ACTION_ITEM_END);
    cat.setCurItem(ITEM_HOOK);
    cat.setUPPressed(true);
    cat.setAction(ACTION_USE_ITEM);
    check("rope up");
    // stopHook(false) ends the throw without going to the rope, which leaves the cat free to throw
    // again with UP released.
    cat.stopHook(false);
    cat.setUPPressed(false);
    cat.setAction(ACTION_USE_ITEM);
    check("rope");
    cat.stopHook(false);
    cat.setAction(ACTION_DYING);
    check("death");

    // std::unique only finds equal neighbours, so the names are sorted first; it returns the end
    // only if no class was seen twice.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen.end(), std::unique(seen.begin(), seen.end())) << "eight different sequences";
}

TEST(CatAction, CurrentSequenceFollowsActionItemAndThrow)
{
    LevelWorld level(FLAT);
    Cat& cat = level.cat();
    cat.setAction(ACTION_EXIT);
    EXPECT_EQ(typeid(IDLESequence), sequenceKind(cat));
    // Reset is the one request the exit accepts; without it each use below would be refused.
    cat.setAction(ACTION_RESET);

    struct Use
    {
        PLAYER_ITEM item;
        bool up;
        const std::type_info& during;
        // Read only for the hook. The shovel and the rocket launcher never reach the rope, so
        // their rows hold typeid(void).
        const std::type_info& onRope;
    };
    const std::vector<Use> uses = {
        {ITEM_SHOVEL, false, typeid(ShovelSequence), typeid(void)},
        {ITEM_ROCKETLAUNCHER, false, typeid(RocketSequence), typeid(void)},
        {ITEM_HOOK, true, typeid(RopeUpSequence), typeid(RopeUpSequence)},
        {ITEM_HOOK, false, typeid(RopeSequence), typeid(RopeSequence)},
    };
    for (const Use& u : uses) {
        SCOPED_TRACE(std::to_string(u.item) + (u.up ? " up" : ""));
        cat.setCurItem(u.item);
        cat.setUPPressed(u.up);
        cat.setAction(ACTION_USE_ITEM);
        ASSERT_EQ(ACTION_USE_ITEM, cat.getAction());
        EXPECT_EQ(u.during, sequenceKind(cat));
        if (u.item == ITEM_HOOK) {
            cat.stopHook(true);
            ASSERT_EQ(ACTION_ROPE, cat.getAction());
            EXPECT_EQ(u.onRope, sequenceKind(cat));
            cat.setAction(ACTION_ROPE_END);
        } else {
            cat.destroyProjectile();
            cat.setAction(ACTION_ITEM_END);
        }
    }

    // An item value outside the three has no sequence, and its use runs down
    // without one.
    cat.setCurItem(static_cast<PLAYER_ITEM>(3));
    cat.setAction(ACTION_USE_ITEM);
    EXPECT_EQ(ACTION_USE_ITEM, cat.getAction());
    // Compared directly, because sequenceKind would throw on a null sequence. With nothing to
    // show, the cat also has no width.
    EXPECT_EQ(nullptr, cat.getCurrentSequence());
    EXPECT_EQ(0, cat.getW());
    catTick(cat);
    EXPECT_EQ(ACTION_USE_ITEM, cat.getAction());
}

TEST(CatAction, DeathTakesALifeButNeverBelowZero)
{
    LevelWorld level(FLAT);
    Cat& cat = level.cat();
    // 3 lives become 2, 1 becomes 0, and 0 stays 0 instead of going to -1.
    for (int lives : {3, 1, 0}) {
        SCOPED_TRACE(lives);
        cat.setLives(lives);
        cat.setAction(ACTION_DYING);
        cat.setAction(ACTION_DEAD);
        EXPECT_EQ(lives > 0 ? lives - 1 : 0, cat.getLives());
        // Back to idle, or the next round's request to die would be refused by a dead cat.
        cat.setAction(ACTION_RESET);
        EXPECT_EQ(ACTION_IDLE, cat.getAction());
    }
}

TEST(CatAction, ANullWorldIsRefused)
{
    // Caught by hand, not with EXPECT_THROW, so that the exception's name and text can be checked.
    // If the constructor returns, FAIL ends the test; an exception of another type passes this
    // catch and is reported by the test framework.
    try {
        Cat cat(nullptr);
        FAIL() << "a cat without a World was made";
    } catch (const Exception& e) {
        EXPECT_STREQ("Cat", e.getName());
        EXPECT_STREQ("I can't live in a world where there's no World", e.getDesc());
    }
}
