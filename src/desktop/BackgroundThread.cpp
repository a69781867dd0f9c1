#include "desktop/BackgroundThread.h"

#include <allegro.h>
#include <xalleg.h>
#include <allegro/platform/aintunix.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The library's period and its number of callbacks.
const std::chrono::milliseconds ROUND(10);
const int MAX_CALLBACKS = 16;
// Between two readings woken by the connection, so that a flood of events
// is read in batches rather than one wake-up per event.
const std::chrono::milliseconds READ_GAP(1);
// Passes of the library's reading in one wake-up; each takes up to fifty
// events.
const int MAX_PASSES = 20;

// One mutex guards everything: the callbacks run holding it, so while the
// library has "interrupts" disabled (disableCount above 0) none runs, as
// with the library's own manager.
std::mutex guard;
std::condition_variable enabled;
int disableCount = 0;
bool running = false;
bg_func callbacks[MAX_CALLBACKS] = {};
std::thread worker;
// Written to wake the thread: to stop, or for events already in Xlib's queue.
int wakeFd = -1;
std::atomic<void (*)()> inputCallback(nullptr);
// The first callback registered is the X system's event reading, which the
// library takes away before it closes the display: the connection is
// watched and read here only while it is still registered.
bg_func xReader = nullptr;

bool xReadable()
{
    if (!xReader)
        return false;
    for (bg_func callback : callbacks)
        if (callback == xReader)
            return _xwin.display != nullptr;
    return false;
}

// What a player's input changes: the keys and the mouse buttons.
struct InputSeen
{
    char keys[KEY_MAX];
    int buttons;

    static InputSeen now()
    {
        InputSeen seen;
        for (int k = 0; k < KEY_MAX; k++)
            seen.keys[k] = key[k];
        seen.buttons = mouse_b;
        return seen;
    }
    bool operator!=(const InputSeen& other) const
    {
        return buttons != other.buttons || std::memcmp(keys, other.keys, sizeof keys) != 0;
    }
};

int connectionFd()
{
    return xReadable() ? ConnectionNumber(_xwin.display) : -1;
}

// Reads what waits on the connection without a round trip; events that came
// are read the library's way, pass after pass until none is left.
void readWaitingEvents()
{
    for (int pass = 0; pass < MAX_PASSES; pass++) {
        XLOCK();
        const int waiting = _xwin.display ? XEventsQueued(_xwin.display, QueuedAfterReading) : 0;
        XUNLOCK();
        if (waiting <= 0)
            return;
        _xwin_handle_input();
    }
}

void drainWakeFd()
{
    uint64_t count;
    while (read(wakeFd, &count, sizeof count) > 0) {
    }
}

void work()
{
    // Signals go to the main thread, never here.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);

    std::unique_lock<std::mutex> hold(guard);
    Clock::time_point due = Clock::now() + ROUND;
    Clock::time_point nextRead = Clock::now();
    while (running) {
        // The connection is watched only once the last reading is a moment
        // old; until then only the wake-up and the round's time count.
        const Clock::time_point now = Clock::now();
        const int xFd = now >= nextRead ? connectionFd() : -1;
        const Clock::time_point until = xFd < 0 && nextRead > now && nextRead < due ? nextRead : due;
        const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(until - now);
        timespec timeout = {0, 0};
        if (wait.count() > 0) {
            timeout.tv_sec = static_cast<time_t>(wait.count() / 1000000000);
            timeout.tv_nsec = static_cast<long>(wait.count() % 1000000000);
        }
        pollfd watched[2] = {{wakeFd, POLLIN, 0}, {xFd, POLLIN, 0}};
        hold.unlock();
        const int ready = ppoll(watched, xFd < 0 ? 1 : 2, &timeout, nullptr);
        hold.lock();
        if (!running)
            break;
        const bool woken = ready > 0 && (watched[0].revents & POLLIN);
        if (woken)
            drainWakeFd();
        // A broken connection is read too: Xlib then reports it. Whatever
        // the connection said, it is watched again only after the gap.
        const bool xReady = ready > 0 && xFd >= 0 && watched[1].revents != 0;
        if (xReady)
            nextRead = Clock::now() + READ_GAP;
        const bool roundDue = Clock::now() >= due;
        if (!roundDue && !xReady && !woken)
            continue;
        enabled.wait(hold, [] { return disableCount == 0 || !running; });
        if (!running)
            break;
        const InputSeen before = InputSeen::now();
        if (roundDue) {
            for (bg_func callback : callbacks)
                if (callback)
                    callback(1);
            // A late round is not made up twice: the next is a round from now.
            const Clock::time_point after = Clock::now();
            due += ROUND;
            if (due < after)
                due = after + ROUND;
        }
        if ((xReady || woken || roundDue) && xReadable()) {
            if (woken) {
                // Already in Xlib's queue: the library's pass takes them.
                _xwin_handle_input();
            }
            readWaitingEvents();
            nextRead = Clock::now() + READ_GAP;
        }
        if (InputSeen::now() != before)
            if (void (*callback)() = inputCallback.load())
                callback();
    }
}

void wakeUp()
{
    if (wakeFd < 0)
        return;
    const uint64_t one = 1;
    ssize_t written = write(wakeFd, &one, sizeof one);
    (void)written;
}

int init()
{
    std::lock_guard<std::mutex> hold(guard);
    for (bg_func& callback : callbacks)
        callback = nullptr;
    xReader = nullptr;
    disableCount = 0;
    if (wakeFd < 0)
        wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd < 0)
        return -1;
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
    wakeUp();
    enabled.notify_all();
    if (worker.joinable())
        worker.join();
}

int registerCallback(bg_func callback)
{
    std::lock_guard<std::mutex> hold(guard);
    if (!xReader)
        xReader = callback;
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

void BackgroundThread::onInput(void (*callback)())
{
    inputCallback = callback;
}

void BackgroundThread::inputWaiting()
{
    wakeUp();
}
