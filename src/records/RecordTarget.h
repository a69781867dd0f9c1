// The file --record names, checked before any window opens, so that a game
// is never played into a save that cannot happen. Owns nothing.
#ifndef POUNCE_RECORD_TARGET_H
#define POUNCE_RECORD_TARGET_H

#include <string>

// Whether path ("" for no --record) can take the recording: its folder is
// there and may be written (a save is made beside the file, then renamed),
// and nothing stands at it that a save may not replace (a folder, a
// device, a FIFO). Otherwise says why in one line on stderr.
bool recordTargetUsable(const std::string& path);

#endif
