// The building models as the game draws them, against the reference sheet.
#include <gtest/gtest.h>

#include "support/sheet_check.hpp"

TEST(ContactSheet, Buildings) {
  EXPECT_TRUE(contact_sheet_matches_reference("buildings"));
}
