/*
 * Checks that modal skinning starts on and that Begin does not nest: after two Begin calls, one
 * End turns it off.
 */
#include "platform/modal_skinning.h"

#include <gtest/gtest.h>

TEST(ModalSkinning, OnAtStartAndDoesNotNest) {
    EXPECT_TRUE(IsModalSkinningOn());
    EndModalSkinning();  // frame creation
    EXPECT_FALSE(IsModalSkinningOn());

    BeginModalSkinning();
    BeginModalSkinning();
    EXPECT_TRUE(IsModalSkinningOn());
    EndModalSkinning();
    EXPECT_FALSE(IsModalSkinningOn()) << "an inner End ends the outer bracket too";
}
