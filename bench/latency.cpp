// Key-to-picture latency of a running program's window: presses a key
// through the X test extension and reads the window's picture until it
// changes, again and again, and prints the median, the 90th percentile and
// the worst. Keys alternate between the first and second given (Down and Up
// keep a menu's cursor between two entries; Right and Left keep a cat near
// where it stands), and the picture is left as found; each key is let go once
// its picture has come, and the
// next press waits a while of a random length, so that presses fall at
// every moment of the program's frames.
//
// Before the presses the window is watched untouched for a while: pixels
// that change by themselves (a blinking prompt, a clock, an animation) are
// left out of the comparison, so that only the key's own change counts.
//
// With --storm the pointer is moved over the window (at the given window
// position, in small circles) as fast as the X server takes it, from a
// connection of its own, for as long as the presses last: the figures then
// say whether a flood of motion events delays a key.
//
// usage: pounce_latency [--storm X,Y] [--count N] [--learn MS] <window id> <key> [<second key>]
// Prints: "median_ms M p90_ms P worst_ms W presses N missed K [storm_events_per_s S]"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// A press whose picture has not come by then counts as missed.
const double GIVE_UP_MS = 1000;
// Between two reads of the picture.
const std::chrono::microseconds LOOK_GAP(250);
// After a key is let go, before the next press: at least this, and up to
// the same again at random.
const int REST_MS = 120;

int ignoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

// The window's picture through shared memory: one request a read, the
// pixels copied by the server straight into ours.
class Grabber
{
public:
    Grabber(Display* display, Window window) : display(display), window(window)
    {
        XWindowAttributes attributes;
        XGetWindowAttributes(display, window, &attributes);
        image = XShmCreateImage(display, attributes.visual, attributes.depth, ZPixmap, nullptr, &shm, attributes.width,
                                attributes.height);
        shm.shmid = shmget(IPC_PRIVATE, image->bytes_per_line * image->height, IPC_CREAT | 0600);
        shm.shmaddr = image->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
        shm.readOnly = False;
        XShmAttach(display, &shm);
        XSync(display, False);
        shmctl(shm.shmid, IPC_RMID, nullptr);
        words = image->bytes_per_line / 4 * image->height;
    }
    ~Grabber()
    {
        XShmDetach(display, &shm);
        XDestroyImage(image);
        shmdt(shm.shmaddr);
    }
    const uint32_t* grab()
    {
        XShmGetImage(display, window, image, 0, 0, AllPlanes);
        return reinterpret_cast<const uint32_t*>(image->data);
    }
    size_t size() const { return words; }

private:
    Display* display;
    Window window;
    XShmSegmentInfo shm = {};
    XImage* image = nullptr;
    size_t words = 0;
};

struct Storm
{
    std::atomic<bool> on{true};
    std::atomic<long> sent{0};
    std::thread thread;
};

void storm(Storm& state, Window window, int x, int y)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    int step = 0;
    while (state.on) {
        const double angle = step++ * 0.7;
        XTestFakeMotionEvent(display, -1, rootX + static_cast<int>(6 * std::cos(angle)),
                             rootY + static_cast<int>(6 * std::sin(angle)), CurrentTime);
        // The server takes them as fast as it can; a round trip now and
        // then keeps the requests from piling up ahead of it.
        if (step % 16 == 0)
            XSync(display, False);
        state.sent++;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    XCloseDisplay(display);
}

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t at = static_cast<size_t>(std::ceil(share * values.size())) - 1;
    return values[std::min(at, values.size() - 1)];
}

int usage()
{
    std::fprintf(stderr,
                 "usage: pounce_latency [--storm X,Y] [--count N] [--learn MS] <window id> <key> [<second key>]\n");
    return 2;
}

}

int main(int argc, char** argv)
{
    int count = 100;
    int learnMs = 1500;
    bool stormOn = false;
    int stormX = 0, stormY = 0;
    std::vector<std::string> words;
    for (int i = 1; i < argc; i++) {
        const std::string word = argv[i];
        if (word == "--count" && i + 1 < argc)
            count = std::atoi(argv[++i]);
        else if (word == "--learn" && i + 1 < argc)
            learnMs = std::atoi(argv[++i]);
        else if (word == "--storm" && i + 1 < argc) {
            stormOn = std::sscanf(argv[++i], "%d,%d", &stormX, &stormY) == 2;
            if (!stormOn)
                return usage();
        } else
            words.push_back(word);
    }
    if (words.size() < 2 || words.size() > 3 || count < 1)
        return usage();

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "pounce_latency: no display\n");
        return 2;
    }
    XSetErrorHandler(ignoreXErrors);
    int eventBase, errorBase, major, minor;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor) || !XShmQueryExtension(display)) {
        std::fprintf(stderr, "pounce_latency: the X server lacks the test or shared memory extension\n");
        return 2;
    }
    const Window window = std::strtoul(words[0].c_str(), nullptr, 0);
    KeyCode keys[2];
    for (int k = 0; k < 2; k++) {
        const std::string& name = words[std::min<size_t>(1 + k, words.size() - 1)];
        const KeySym sym = XStringToKeysym(name.c_str());
        keys[k] = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
        if (!keys[k]) {
            std::fprintf(stderr, "pounce_latency: no key '%s'\n", name.c_str());
            return 2;
        }
    }

    std::unique_ptr<Grabber> shared(new Grabber(display, window));
    Grabber& grabber = *shared;
    const size_t size = grabber.size();
    std::vector<uint32_t> reference(size);
    std::vector<char> moving(size, 0);

    Storm stormState;
    if (stormOn)
        stormState.thread = std::thread(storm, std::ref(stormState), window, stormX, stormY);
    const Clock::time_point stormStart = Clock::now();

    // The pixels that change untouched, storm included, are left out.
    std::memcpy(reference.data(), grabber.grab(), size * 4);
    for (Clock::time_point start = Clock::now(); msBetween(start, Clock::now()) < learnMs;) {
        const uint32_t* now = grabber.grab();
        for (size_t i = 0; i < size; i++)
            if (now[i] != reference[i])
                moving[i] = 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> rest(0, REST_MS * 1000);
    std::vector<double> latencies;
    int missed = 0;
    // A press that changed nothing leaves the next to the same key.
    int turn = 0;
    for (int press = 0; press < count; press++) {
        const KeyCode key = keys[turn % 2];
        std::memcpy(reference.data(), grabber.grab(), size * 4);
        XTestFakeKeyEvent(display, key, True, CurrentTime);
        XFlush(display);
        const Clock::time_point down = Clock::now();
        double latency = -1;
        while (msBetween(down, Clock::now()) < GIVE_UP_MS) {
            const uint32_t* now = grabber.grab();
            const Clock::time_point seen = Clock::now();
            bool changed = false;
            for (size_t i = 0; i < size && !changed; i++)
                changed = now[i] != reference[i] && !moving[i];
            if (changed) {
                latency = msBetween(down, seen);
                break;
            }
            std::this_thread::sleep_for(LOOK_GAP);
        }
        XTestFakeKeyEvent(display, key, False, CurrentTime);
        XFlush(display);
        if (latency < 0) {
            missed++;
            if (std::getenv("POUNCE_LATENCY_DEBUG"))
                std::fprintf(stderr, "pounce_latency: press %d (key %d) showed nothing\n", press, turn % 2);
        } else {
            latencies.push_back(latency);
            turn++;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(REST_MS) + std::chrono::microseconds(rest(random)));
    }

    // The picture is left as it was found: the first key once more when
    // an odd number of presses moved it.
    if (turn % 2 == 1) {
        XTestFakeKeyEvent(display, keys[1], True, CurrentTime);
        XFlush(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        XTestFakeKeyEvent(display, keys[1], False, CurrentTime);
        XFlush(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(REST_MS));
    }

    double stormRate = 0;
    if (stormOn) {
        stormRate = stormState.sent / (msBetween(stormStart, Clock::now()) / 1000);
        stormState.on = false;
        stormState.thread.join();
    }
    std::printf("median_ms %.1f p90_ms %.1f worst_ms %.1f presses %d missed %d", percentile(latencies, 0.5),
                percentile(latencies, 0.9), percentile(latencies, 1.0), count, missed);
    if (stormOn)
        std::printf(" storm_events_per_s %.0f", stormRate);
    std::printf("\n");
    std::fflush(stdout);
    shared.reset();
    XCloseDisplay(display);
    return 0;
}
