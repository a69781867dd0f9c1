#include "desktop/Controls.h"

#include "desktop/KeptKeys.h"
#include "desktop/Settings.h"

#include <allegro.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <unistd.h>

namespace {

const char* const KEYS_SECTION = "keys";

// The game's own keys: the arrows, Space and C of the original game, and the
// two the new actions come with.
const int DEFAULT_KEYS[BINDABLE_BUTTONS] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_SPACE, KEY_C, KEY_P, KEY_R};

const char* const BUTTON_NAMES[BINDABLE_BUTTONS] = {"left", "right", "up", "jump", "item", "pause", "restart"};

// Every key a player may name, under its library name without the KEY_.
struct KeyName
{
    const char* name;
    int scancode;
};

// clang-format off
#define NAMED(k) {#k, KEY_##k}
const KeyName KEY_NAMES[] = {
    NAMED(A), NAMED(B), NAMED(C), NAMED(D), NAMED(E), NAMED(F), NAMED(G), NAMED(H), NAMED(I),
    NAMED(J), NAMED(K), NAMED(L), NAMED(M), NAMED(N), NAMED(O), NAMED(P), NAMED(Q), NAMED(R),
    NAMED(S), NAMED(T), NAMED(U), NAMED(V), NAMED(W), NAMED(X), NAMED(Y), NAMED(Z),
    NAMED(0), NAMED(1), NAMED(2), NAMED(3), NAMED(4), NAMED(5), NAMED(6), NAMED(7), NAMED(8), NAMED(9),
    NAMED(0_PAD), NAMED(1_PAD), NAMED(2_PAD), NAMED(3_PAD), NAMED(4_PAD),
    NAMED(5_PAD), NAMED(6_PAD), NAMED(7_PAD), NAMED(8_PAD), NAMED(9_PAD),
    NAMED(F1), NAMED(F2), NAMED(F3), NAMED(F4), NAMED(F5), NAMED(F6),
    NAMED(F7), NAMED(F8), NAMED(F9), NAMED(F10), NAMED(F11), NAMED(F12),
    NAMED(ESC), NAMED(TILDE), NAMED(MINUS), NAMED(EQUALS), NAMED(BACKSPACE), NAMED(TAB),
    NAMED(OPENBRACE), NAMED(CLOSEBRACE), NAMED(ENTER), NAMED(COLON), NAMED(QUOTE),
    NAMED(BACKSLASH), NAMED(BACKSLASH2), NAMED(COMMA), NAMED(STOP), NAMED(SLASH), NAMED(SPACE),
    NAMED(INSERT), NAMED(DEL), NAMED(HOME), NAMED(END), NAMED(PGUP), NAMED(PGDN),
    NAMED(LEFT), NAMED(RIGHT), NAMED(UP), NAMED(DOWN),
    NAMED(SLASH_PAD), NAMED(ASTERISK), NAMED(MINUS_PAD), NAMED(PLUS_PAD), NAMED(DEL_PAD),
    NAMED(ENTER_PAD), NAMED(PRTSCR), NAMED(PAUSE), NAMED(SEMICOLON), NAMED(BACKQUOTE),
    NAMED(LSHIFT), NAMED(RSHIFT), NAMED(LCONTROL), NAMED(RCONTROL), NAMED(ALT), NAMED(ALTGR),
    NAMED(LWIN), NAMED(RWIN), NAMED(MENU), NAMED(SCRLOCK), NAMED(NUMLOCK), NAMED(CAPSLOCK),
};
#undef NAMED
// clang-format on

// Stick positions run from -128 to 128. A resting stick sits near 0 but
// rarely at it, and worn sticks drift further; only past half-way does a
// stick count as pushed.
const int STICK_DEAD_ZONE = 64;

// Buttons as the Linux joystick driver numbers them on Xbox-style pads (and
// most others for the first two): the lower face button jumps, the right
// one uses the item, Start (7 there; 9 on many PlayStation-style pads) pauses.
// The settings can move them: [keys] pad_jump, pad_item, pad_pause.
const int PAD_JUMP_BUTTON = 0;
const int PAD_ITEM_BUTTON = 1;
const int PAD_PAUSE_BUTTON = 7;

// On pads with two sticks and two analogue triggers the driver lists the
// d-pad's two axes last, as a stick of its own after them; with fewer sticks
// the last one may be a trigger, which rests at an end of its travel and
// would read as held.
const int STICKS_WITH_A_DPAD = 4;

std::string upper(const std::string& text)
{
    std::string result;
    for (char c : text)
        result += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

void warnKey(BUTTON button, const std::string& value, const std::string& why)
{
    std::fprintf(stderr, "pounce: settings [keys] %s = %s: %s; %s stays on %s\n", BUTTON_NAMES[button], value.c_str(),
                 why.c_str(), BUTTON_NAMES[button], Controls::nameOfKey(DEFAULT_KEYS[button]).c_str());
}

int padButton(const Settings& settings, const char* name, int fallback)
{
    return settings.getInt(KEYS_SECTION, name, fallback, 0, MAX_JOYSTICK_BUTTONS - 1);
}

#ifdef __linux__
// The device the library's Linux driver reads pad n from.
bool padDeviceThere(int n)
{
    const std::string number = std::to_string(n);
    return access(("/dev/input/js" + number).c_str(), F_OK) == 0 || access(("/dev/js" + number).c_str(), F_OK) == 0;
}
#endif

// The library's poll answers -1 without a joystick driver. Its Linux driver
// does not notice a pad being unplugged: the poll still answers 0 and joy[]
// keeps the last state, so a stick pushed at that moment would walk the cat
// on for ever. A pad whose device has gone is taken as gone for the rest of
// the run (plugged in again, it is a device the library never opened).
int libraryPoll()
{
    static bool padLost = false;
#ifdef __linux__
    for (int n = 0; n < num_joysticks && !padLost; n++)
        padLost = !padDeviceThere(n);
#endif
    return padLost ? -1 : poll_joystick();
}

}

Controls::Controls()
    : padJump(PAD_JUMP_BUTTON), padItem(PAD_ITEM_BUTTON), padPause(PAD_PAUSE_BUTTON), padAnswered(false),
      pollPads(libraryPoll), playingBack(false), playedButtons(0)
{
    for (int b = 0; b < BINDABLE_BUTTONS; b++)
        bindings[b] = DEFAULT_KEYS[b];
    for (bool& d : down)
        d = false;
}

const char* Controls::nameOf(BUTTON button)
{
    return button >= 0 && button < BINDABLE_BUTTONS ? BUTTON_NAMES[button] : "";
}

int Controls::keyNamed(const std::string& name)
{
    std::string wanted = upper(trimmed(name));
    if (wanted.compare(0, 4, "KEY_") == 0)
        wanted.erase(0, 4);
    for (const KeyName& k : KEY_NAMES)
        if (wanted == k.name)
            return k.scancode;
    return 0;
}

std::string Controls::nameOfKey(int scancode)
{
    for (const KeyName& k : KEY_NAMES)
        if (k.scancode == scancode)
            return k.name;
    return "";
}

int Controls::getBinding(BUTTON button) const
{
    return button >= 0 && button < BINDABLE_BUTTONS ? bindings[button] : KEY_ESC;
}

void Controls::setBinding(BUTTON button, int scancode)
{
    if (button >= 0 && button < BINDABLE_BUTTONS && scancode > 0 && scancode < KEY_MAX)
        bindings[button] = scancode;
}

int Controls::defaultBinding(BUTTON button)
{
    return button >= 0 && button < BINDABLE_BUTTONS ? DEFAULT_KEYS[button] : 0;
}

int Controls::getPadButton(BUTTON button) const
{
    switch (button) {
    case BUTTON_JUMP: return padJump;
    case BUTTON_ITEM: return padItem;
    case BUTTON_PAUSE: return padPause;
    default: return -1;
    }
}

void Controls::setPadButton(BUTTON button, int padButton)
{
    if (padButton < 0 || padButton >= MAX_JOYSTICK_BUTTONS)
        return;
    if (button == BUTTON_JUMP)
        padJump = padButton;
    else if (button == BUTTON_ITEM)
        padItem = padButton;
    else if (button == BUTTON_PAUSE)
        padPause = padButton;
}

int Controls::defaultPadButton(BUTTON button)
{
    switch (button) {
    case BUTTON_JUMP: return PAD_JUMP_BUTTON;
    case BUTTON_ITEM: return PAD_ITEM_BUTTON;
    case BUTTON_PAUSE: return PAD_PAUSE_BUTTON;
    default: return -1;
    }
}

void Controls::loadBindings(const Settings& settings)
{
    for (int b = 0; b < BINDABLE_BUTTONS; b++) {
        const BUTTON button = static_cast<BUTTON>(b);
        bindings[b] = DEFAULT_KEYS[b];
        if (!settings.has(KEYS_SECTION, BUTTON_NAMES[b]))
            continue;
        const std::string value = settings.getString(KEYS_SECTION, BUTTON_NAMES[b], "");
        const int scancode = keyNamed(value);
        if (scancode == 0)
            warnKey(button, value, "no key of that name");
        else if (const char* why = keptFor(scancode))
            warnKey(button, value, why);
        else
            bindings[b] = scancode;
    }

    // Two actions on one key: the one the player moved goes back to its own
    // key. Defaults never share a key, so each round puts one more action on
    // its default for good and the rounds end.
    bool clash = true;
    while (clash) {
        clash = false;
        for (int b = 0; b < BINDABLE_BUTTONS && !clash; b++)
            for (int other = 0; other < b && !clash; other++) {
                if (bindings[b] != bindings[other])
                    continue;
                const int moved = bindings[b] != DEFAULT_KEYS[b] ? b : other;
                const int keeper = moved == b ? other : b;
                warnKey(static_cast<BUTTON>(moved), nameOfKey(bindings[moved]),
                        std::string("that key is already ") + BUTTON_NAMES[keeper]);
                bindings[moved] = DEFAULT_KEYS[moved];
                clash = true;
            }
    }

    padJump = padButton(settings, "pad_jump", PAD_JUMP_BUTTON);
    padItem = padButton(settings, "pad_item", PAD_ITEM_BUTTON);
    padPause = padButton(settings, "pad_pause", PAD_PAUSE_BUTTON);
    if (padJump == padItem || padJump == padPause || padItem == padPause) {
        std::fprintf(stderr,
                     "pounce: settings [keys] pad_jump, pad_item and pad_pause need three "
                     "different buttons; using %d, %d and %d\n",
                     PAD_JUMP_BUTTON, PAD_ITEM_BUTTON, PAD_PAUSE_BUTTON);
        padJump = PAD_JUMP_BUTTON;
        padItem = PAD_ITEM_BUTTON;
        padPause = PAD_PAUSE_BUTTON;
    }
}

void Controls::read()
{
    if (playingBack) {
        for (int b = 0; b < BUTTON_COUNT; b++)
            down[b] = (playedButtons & (1u << b)) != 0;
        return;
    }
    for (int b = 0; b < BINDABLE_BUTTONS; b++)
        down[b] = key[bindings[b]] != 0;
    down[BUTTON_PAUSE] = down[BUTTON_PAUSE] || keptKeyDown(KEPT_PAUSE);
    down[BUTTON_QUIT] = keptKeyDown(KEPT_QUIT);
    down[BUTTON_HELP] = keptKeyDown(KEPT_HELP);
    readPads();
}

unsigned Controls::buttonMask() const
{
    unsigned mask = 0;
    for (int b = 0; b < BUTTON_COUNT; b++)
        if (down[b])
            mask |= 1u << b;
    return mask;
}

void Controls::playBack(bool on, unsigned buttons)
{
    playingBack = on;
    playedButtons = buttons;
}

bool Controls::isDown(BUTTON button) const
{
    return button >= 0 && button < BUTTON_COUNT && down[button];
}

// A pad adds to the keys, never takes away: a button or a push acts when
// either the key or the pad has it down.
void Controls::readPads()
{
    // No pad, or one gone with its driver unable to say so: the pads'
    // state is old, and a stale push must not walk the cat on.
    padAnswered = num_joysticks > 0 && pollPads() == 0;
    if (!padAnswered)
        return;

    const int pads = num_joysticks < MAX_JOYSTICKS ? num_joysticks : MAX_JOYSTICKS;
    for (int n = 0; n < pads; n++) {
        const JOYSTICK_INFO& pad = joy[n];
        const int sticks = pad.num_sticks < MAX_JOYSTICK_STICKS ? pad.num_sticks : MAX_JOYSTICK_STICKS;
        for (int s = 0; s < sticks; s++) {
            const bool walkingStick = s == 0 || (s == sticks - 1 && sticks >= STICKS_WITH_A_DPAD);
            const JOYSTICK_STICK_INFO& stick = pad.stick[s];
            if (!walkingStick || stick.num_axis < 2)
                continue;
            const int across = stick.axis[0].pos;
            const int upDown = stick.axis[1].pos;
            down[BUTTON_LEFT] = down[BUTTON_LEFT] || across < -STICK_DEAD_ZONE;
            down[BUTTON_RIGHT] = down[BUTTON_RIGHT] || across > STICK_DEAD_ZONE;
            down[BUTTON_UP] = down[BUTTON_UP] || upDown < -STICK_DEAD_ZONE;
        }
        const int buttons = pad.num_buttons < MAX_JOYSTICK_BUTTONS ? pad.num_buttons : MAX_JOYSTICK_BUTTONS;
        const auto pressed = [&](int b) { return b < buttons && pad.button[b].b != 0; };
        down[BUTTON_JUMP] = down[BUTTON_JUMP] || pressed(padJump);
        down[BUTTON_ITEM] = down[BUTTON_ITEM] || pressed(padItem);
        down[BUTTON_PAUSE] = down[BUTTON_PAUSE] || pressed(padPause);
    }
}

std::vector<std::pair<std::string, std::string>> Controls::keysInForce() const
{
    const auto keyOf = [&](BUTTON b) { return nameOfKey(bindings[b]); };
    std::vector<std::pair<std::string, std::string>> lines = {
        {keyOf(BUTTON_LEFT) + " / " + keyOf(BUTTON_RIGHT), "walk"},
        {keyOf(BUTTON_UP), "held: the hook goes up"},
        {keyOf(BUTTON_JUMP), "jump; go on from a screen"},
        {keyOf(BUTTON_ITEM), "use the item"},
        {keyOf(BUTTON_PAUSE) + " / PAUSE", "pause"},
        {keyOf(BUTTON_RESTART), "restart the level (costs a life)"},
    };
    for (const auto& line : keptKeysHelp())
        lines.push_back(line);
    lines.push_back({"Gamepad", "stick or d-pad walk, up: hook up"});
    lines.push_back({"", "button " + std::to_string(padJump) + " jump, " + std::to_string(padItem) + " item, " +
                             std::to_string(padPause) + " pause"});
    return lines;
}

std::string Controls::keysInForceText() const
{
    std::string text;
    for (const auto& line : keysInForce()) {
        std::string keys = line.first;
        keys.resize(keys.size() < 20 ? 20 : keys.size() + 1, ' ');
        text += "  " + keys + line.second + "\n";
    }
    return text;
}

bool Controls::anyInputDown()
{
    for (int k = 1; k < KEY_MAX; k++)
        if (key[k])
            return true;
    if (num_joysticks > 0 && poll_joystick() == 0)
        for (int n = 0; n < num_joysticks && n < MAX_JOYSTICKS; n++)
            for (int b = 0; b < joy[n].num_buttons && b < MAX_JOYSTICK_BUTTONS; b++)
                if (joy[n].button[b].b)
                    return true;
    return false;
}

std::string Controls::playerKeysText()
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return "";
    Settings settings(Settings::defaultPath());
    settings.load();
    Controls controls;
    controls.loadBindings(settings);
    return controls.keysInForceText();
}
