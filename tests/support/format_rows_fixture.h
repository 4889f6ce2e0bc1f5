#pragma once

namespace testsupport {
// Installs a stand-in for the format table's combo texts: "-" at the eight
// separator rows (1, 8, 13, 15, 17, 20, 28, 32), "Row <n>" elsewhere, and
// "Row <n>|Max 1x1" for rows 16 and above so the hint part is exercised.
void InstallFormatRowFixture();
}  // namespace testsupport
