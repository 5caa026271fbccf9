// The calculator's units: each window and area is a unit of its own, found by its type, and a
// companion window's unit works without the others being asked for.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/memory_platform.h"
#include "window/about_window.h"
#include "window/ampacity_note.h"
#include "window/areas.h"
#include "window/calculator.h"
#include "window/kestrane_app.h"
#include "window/phase_picker.h"

namespace kestrane {
namespace {

class NotAUnit final : public Area {};

TEST(Units, EachUnitIsFoundByItsTypeAndDoesItsWork) {
  testing::MemoryPlatform memory;
  memory.files[memory.programDir + "/KT32.ini"] = "\"NEC\",0,24,7,.1\r\n";
  Platform platform = memory.platform();
  KestraneApp app(platform);
  app.Start();
  ASSERT_TRUE(memory.messages.empty());
  Calculator& calculator = app.calculator();

  calculator.area<AmpacityNote>().Show();
  ASSERT_EQ(memory.messages.size(), 1u);
  EXPECT_EQ(memory.messages[0].title, "Maximum Conductor Ampacity");
  EXPECT_NE(memory.messages[0].text.find("2002 NEC Section 310.15"), std::string::npos);

  calculator.area<PhasePicker>().Show();
  EXPECT_TRUE(app.model()["Phases"].loaded());

  // The same unit every time: the state it keeps is one.
  EXPECT_EQ(&calculator.area<Steppers>(), &calculator.area<Steppers>());
  EXPECT_THROW(calculator.area<NotAUnit>(), std::logic_error);
}

}  // namespace
}  // namespace kestrane
