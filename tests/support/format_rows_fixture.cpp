/*
 * Replaces the format table's row texts with a lambda. The separator check runs first, so
 * separator rows 17, 20, 28 and 32 return "-" without the hint.
 */
#include "support/format_rows_fixture.h"

#include <string>

#include "conversion/format_rows.h"

namespace testsupport {
void InstallFormatRowFixture() {
    conv::SetFormatRowSource([](int row) -> std::string {
        for (int sep : {1, 8, 13, 15, 17, 20, 28, 32})
            if (row == sep) return "-";
        std::string text = "Row " + std::to_string(row);
        if (row >= 16) text += "|Max 1x1";
        return text;
    });
}
}  // namespace testsupport
