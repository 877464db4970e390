// The fish, shark, star fish, rocks, pond and pond plants as the game draws
// them, against the reference sheet.
#include <gtest/gtest.h>

#include "support/sheet_check.hpp"

TEST(ContactSheet, Waterside) {
  EXPECT_TRUE(contact_sheet_matches_reference("waterside"));
}
