#pragma once

// How much larger than usual the desktop draws its text: its font resolution
// over the usual 96 dots per inch (1.5 with the text at 150 %). Never below
// 1. User-interface thread only.
double DesktopTextScale();
