#pragma once
// The one place where the program's command numbers become wx ids.
// wxWidgets asserts that menu item and window ids lie below 32767; the
// program's own numbers reach 59413. Numbers below 6000 are used as they are;
// larger ones are shifted down into 6000..32766, which no number of the
// program below 6000 can reach.

namespace wxids {

inline constexpr int kShift = 26767;

constexpr int ToWx(int systemId) { return systemId >= 32767 ? systemId - kShift : systemId; }
constexpr int FromWx(int wxId) { return wxId >= 32767 - kShift && wxId < 32767 ? wxId + kShift : wxId; }

static_assert(ToWx(59413) < 32767);
static_assert(FromWx(ToWx(32772)) == 32772);
static_assert(FromWx(ToWx(1009)) == 1009);

}  // namespace wxids
