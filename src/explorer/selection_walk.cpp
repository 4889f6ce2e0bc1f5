/*
 * Holds the walk's running flag and direction, and computes each tick's row. For example, with 5
 * rows, moving down from row 4 turns the walk and stays put, and the next tick gives row 3.
 */
#include "explorer/selection_walk.h"

bool g_bAutoWalk = false;
bool g_nAutoWalkDirection = true;

int SelectionWalkStep(int selectedRow, int rowCount, bool& downwards) {
    if (selectedRow < 0 || selectedRow >= rowCount) return -1;
    if (downwards && selectedRow == rowCount - 1) {
        downwards = false;
        return -1;
    }
    if (!downwards && selectedRow == 0) {
        downwards = true;
        return -1;
    }
    return downwards ? selectedRow + 1 : selectedRow - 1;
}
