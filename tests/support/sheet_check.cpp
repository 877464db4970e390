#include "support/sheet_check.hpp"

#include "support/image_compare.hpp"

::testing::AssertionResult contact_sheet_matches_reference(const std::string& group,
                                                           const SheetOptions& opt) {
  SheetPicture sheet;
  std::string err;
  if (!make_contact_sheet(group, opt, sheet, &err))
    return ::testing::AssertionFailure() << "no contact sheet for " << group << ": " << err;
  if (sheet.models == 0)
    return ::testing::AssertionFailure() << "group " << group << " has no registered models";
  Picture p{sheet.w, sheet.h, std::move(sheet.rgba)};
  // Rasterisers differ a little at edges; a shape or colour change does not hide.
  return matches_reference(p, group + "_sheet", CompareTolerance{10, 0.002});
}
