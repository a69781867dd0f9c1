#include "desktop/FramePacer.h"

#include "desktop/BackgroundThread.h"
#include "desktop/DesktopEvents.h"

#include <allegro.h>
#include <xalleg.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Under X the library's vsync() makes a round trip to the server and then
// rests a millisecond at a time until its timer thread, waking for a timer,
// advances the retrace count: a thousand wake-ups a second for about forty
// frames. Here the timer thread itself wakes the loop.
std::mutex retraceMutex;
std::condition_variable retraceMoved;
bool started = false;
// Why the loop was woken before the retrace; set and taken under the mutex.
bool inputCame = false;
bool tickCame = false;

// Only a safeguard should the library ever stop calling back: the retrace
// count is read again at least this often.
const std::chrono::milliseconds LONGEST_WAIT(50);

// The timer thread moves the retrace count first and then runs the timers
// that are due, the game's tick among them, sometimes moving the count twice
// in one round. vsync() notices the move at its next millisecond's look, when
// the round is over; the loop starts its frame as late, so that it sees the
// tick of that round and counts the round as one frame, as before.
const std::chrono::milliseconds ROUND_OVER(1);

void onRetrace()
{
    // Taking the lock orders this wake-up after a waiter's test of the count.
    {
        std::lock_guard<std::mutex> hold(retraceMutex);
    }
    retraceMoved.notify_all();
}
END_OF_FUNCTION(onRetrace)

void wakeFor(bool& reason)
{
    {
        std::lock_guard<std::mutex> hold(retraceMutex);
        reason = true;
    }
    retraceMoved.notify_all();
}

// What vsync() does first: every request sent so far is carried out.
void syncWithServer()
{
    if (!_xwin.display)
        return;
    DesktopEvents::DisplayCall call;
    XLOCK();
    XSync(_xwin.display, False);
    // Events the sync read are in Xlib's queue, where the background
    // thread's watch on the connection cannot see them.
    const bool queued = XEventsQueued(_xwin.display, QueuedAlready) > 0;
    XUNLOCK();
    if (queued)
        BackgroundThread::inputWaiting();
}

}

void FramePacer::start(bool timerInstalled)
{
    if (!timerInstalled)
        return;
    LOCK_FUNCTION(onRetrace);
    retrace_proc = onRetrace;
    started = true;
}

void FramePacer::stop()
{
    if (started)
        retrace_proc = nullptr;
    started = false;
}

void FramePacer::waitForRetrace(bool pictureSent)
{
    if (!started) {
        vsync();
        return;
    }
    const int seen = retrace_count;
    if (pictureSent)
        syncWithServer();
    bool byInput = false;
    {
        std::unique_lock<std::mutex> hold(retraceMutex);
        retraceMoved.wait_for(hold, LONGEST_WAIT, [seen] { return retrace_count != seen || inputCame || tickCame; });
        // Input alone has nothing of the timer's round to wait for.
        byInput = inputCame && !tickCame && retrace_count == seen;
        inputCame = false;
        tickCame = false;
    }
    if (!byInput)
        std::this_thread::sleep_for(ROUND_OVER);
}

void FramePacer::wakeForInput()
{
    wakeFor(inputCame);
}

void FramePacer::wakeForTick()
{
    wakeFor(tickCame);
}
