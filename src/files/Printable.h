// Names read from files (a pack's name, a level's title, a file's name) as
// they may be printed on a terminal: a control character in one would move
// the cursor, rewrite a line or change the terminal's state, so each is
// shown as an escape instead. Owns nothing.
#ifndef POUNCE_PRINTABLE_H
#define POUNCE_PRINTABLE_H

#include <string>

// text with every control character (the C0 ones, DEL, and the C1 ones as
// UTF-8 writes them) as \xNN; everything else, UTF-8 included, as it is.
std::string printable(const std::string& text);

#endif
