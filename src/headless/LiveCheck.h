// The proof run behind the level editor: a thread of its own takes the
// newest revision of the level and proves it item by item, at one input
// frame a tick and then at the three of a 60 Hz display, on one game at a
// time so that the other core stays with the drawing; a newer revision
// stops the run at once and starts its own. Owns its thread and what it has
// found; the editor borrows it as a LevelCheck.
#ifndef POUNCE_LIVE_CHECK_H
#define POUNCE_LIVE_CHECK_H

#include "headless/LevelProof.h"
#include "levels/LevelCheck.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LiveCheck : public LevelCheck
{
public:
    // What one proof of the editor's may spend (the editor is a game a
    // player runs beside other things): enough for the built-in levels,
    // a fraction of what pounce-levelcheck allows.
    static LevelProof::Budget defaultBudget();

    // gameDir holds the res folder; "" for the game, which is in its own.
    // Each proof gives up once it has spent the budget.
    explicit LiveCheck(const std::string& gameDir = std::string(), const LevelProof::Budget& budget = defaultBudget());
    ~LiveCheck() override;
    LiveCheck(const LiveCheck&) = delete;
    LiveCheck& operator=(const LiveCheck&) = delete;

    void submit(unsigned revision, const std::vector<unsigned char>& map) override;
    bool reportFor(unsigned revision, CheckReport& report) const override;
    bool takeNews() override;

    // Waits until the newest revision's check has ended, up to `seconds`;
    // false when it has not by then.
    bool waitUntilIdle(double seconds) const;

    // The input frames of a key script ("12 R" lines, "-" for no key), one
    // a frame.
    static std::vector<std::string> framesOf(const std::string& script);

private:
    void work();
    // Proves one item at one pace into the report; false when stopped.
    bool prove(unsigned revision, const std::vector<unsigned char>& map, int item, int framesPerTick);

    std::string gameDir;
    LevelProof::Budget budget;
    mutable std::mutex lock;
    mutable std::condition_variable changed;
    bool pending = false;
    unsigned wanted = 0;
    std::vector<unsigned char> wantedMap;
    bool busy = false;
    bool quitting = false;
    bool news = false;
    bool hasReport = false;
    unsigned reported = 0;
    CheckReport report;
    std::atomic<bool> stop{false};
    std::thread worker;
};

#endif
