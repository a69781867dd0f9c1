#include "levels/LevelCheck.h"

#include "files/TextWriter.h"
#include "records/ItemNames.h"

std::string describeCheck(const CheckReport& report)
{
    if (report.levelHasFaults)
        return "The check waits for the faults to be mended.";
    TextWriter out;
    for (int item = 0; item < PLAYER_ITEM_COUNT; ++item) {
        const ItemCheck& c = report.items[item];
        out << (item ? " | " : "") << itemName(item) << ": ";
        if (!c.finished) {
            out << "checking";
            continue;
        }
        // The whole of why (its state count) is too long for the line
        // beside the other items: T or R on the item says it.
        if (c.gaveUp) {
            out << "not proven";
            continue;
        }
        if (c.finishable)
            out << "ends " << c.routeTicks / 20 << "." << (c.routeTicks % 20) / 2 << "s";
        else
            out << "NO EXIT";
        if (c.trapped)
            out << ", TRAP";
    }
    return out.str();
}
