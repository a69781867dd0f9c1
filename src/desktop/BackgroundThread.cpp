#include "desktop/BackgroundThread.h"

#include <allegro.h>
#include <xalleg.h>
#include <allegro/platform/aintunix.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The library's period and its number of callbacks.
const std::chrono::milliseconds ROUND(10);
const int MAX_CALLBACKS = 16;

// One mutex guards everything: the callbacks run holding it, so while the
// library has "interrupts" disabled (disableCount above 0) none runs, as
// with the library's own manager.
std::mutex guard;
std::condition_variable enabled;
std::condition_variable stopping;
int disableCount = 0;
bool running = false;
bg_func callbacks[MAX_CALLBACKS] = {};
std::thread worker;

void work()
{
    // Signals go to the main thread, never here.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);

    std::unique_lock<std::mutex> hold(guard);
    Clock::time_point due = Clock::now() + ROUND;
    while (running) {
        if (stopping.wait_until(hold, due, [] { return !running; }))
            break;
        enabled.wait(hold, [] { return disableCount == 0; });
        for (bg_func callback : callbacks)
            if (callback)
                callback(1);
        // A late round is not made up twice: the next is a round from now.
        const Clock::time_point now = Clock::now();
        due += ROUND;
        if (due < now)
            due = now + ROUND;
    }
}

int init()
{
    std::lock_guard<std::mutex> hold(guard);
    for (bg_func& callback : callbacks)
        callback = nullptr;
    disableCount = 0;
    running = true;
    try {
        worker = std::thread(work);
    } catch (const std::system_error&) {
        running = false;
        return -1;
    }
    return 0;
}

void exitManager()
{
    {
        std::lock_guard<std::mutex> hold(guard);
        if (!running)
            return;
        running = false;
    }
    stopping.notify_all();
    if (worker.joinable())
        worker.join();
}

int registerCallback(bg_func callback)
{
    std::lock_guard<std::mutex> hold(guard);
    for (bg_func& slot : callbacks)
        if (!slot) {
            slot = callback;
            return 0;
        }
    return -1;
}

int unregisterCallback(bg_func callback)
{
    std::lock_guard<std::mutex> hold(guard);
    for (bg_func& slot : callbacks)
        if (slot == callback)
            slot = nullptr;
    return 0;
}

void enableCallbacks()
{
    bool nowEnabled = false;
    {
        std::lock_guard<std::mutex> hold(guard);
        nowEnabled = --disableCount == 0;
    }
    if (nowEnabled)
        enabled.notify_all();
}

void disableCallbacks()
{
    std::lock_guard<std::mutex> hold(guard);
    disableCount++;
}

int callbacksDisabled()
{
    std::lock_guard<std::mutex> hold(guard);
    return disableCount;
}

}

void BackgroundThread::replaceLibraryThread()
{
    // The X system driver starts the library's threaded manager through this
    // table of operations in allegro_init; they are all replaced together.
    _bg_man_pthreads.init = init;
    _bg_man_pthreads.exit = exitManager;
    _bg_man_pthreads.register_func = registerCallback;
    _bg_man_pthreads.unregister_func = unregisterCallback;
    _bg_man_pthreads.enable_interrupts = enableCallbacks;
    _bg_man_pthreads.disable_interrupts = disableCallbacks;
    _bg_man_pthreads.interrupts_disabled = callbacksDisabled;
}
