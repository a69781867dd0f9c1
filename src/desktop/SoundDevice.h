// Brings up the library's digital sound without noise on stderr. Owns
// nothing; the system's sound library, once opened to quieten it, stays open
// for the life of the program.
#ifndef POUNCE_SOUNDDEVICE_H
#define POUNCE_SOUNDDEVICE_H

class SoundDevice
{
public:
    // Installs the digital sound driver (no MIDI: the game plays none).
    // Without a device the library's silent driver takes its place, so every
    // sound call stays harmless, and one line of ours says so on stderr.
    // Answers whether sound is heard.
    static bool install();
};

#endif
