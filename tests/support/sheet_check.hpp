#pragma once
// For the model groups' render tests:
//   EXPECT_TRUE(contact_sheet_matches_reference("hazards"));
// draws the group's contact sheet and compares it with
// tests/render/reference/GROUP_sheet.png (see image_compare.hpp for how
// failures are written and how a reference is taken).
#include <gtest/gtest.h>

#include <string>

#include "support/contact_sheet.hpp"

::testing::AssertionResult contact_sheet_matches_reference(const std::string& group,
                                                           const SheetOptions& opt = {});
