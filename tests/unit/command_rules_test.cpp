#include <gtest/gtest.h>

#include "app/command_rules.h"

TEST(EditCommandRules, EnableAsTheFocusSelectionAndClipboardSay) {
    struct Case {
        EditState state;
        bool paste, copy, cut;
    };
    const Case cases[] = {
        // Nothing selected, empty clipboard: only Paste (it then does nothing).
        {{false, false, "", ""}, true, false, false},
        {{false, false, "/v/a.mp4", ""}, true, true, true},
        // A file list on the clipboard ends with ";"; other text does not.
        {{false, false, "", "/v/a.mp4;/v/b.mp4;"}, true, false, false},
        {{false, false, "", "some text"}, false, false, false},
        // In the path box Copy and Paste act on its text; Cut needs a selection.
        {{true, false, "", "some text"}, true, true, false},
        // A rename editor takes Paste whatever the clipboard holds.
        {{false, true, "/v/a.mp4", "some text"}, true, true, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(IsEditPasteEnabled(c.state), c.paste) << i;
        EXPECT_EQ(IsEditCopyEnabled(c.state), c.copy) << i;
        EXPECT_EQ(IsEditCutEnabled(c.state), c.cut) << i;
    }
}
