// An installed program: its directory cannot be written and it ships its configuration beside
// its data. A fresh user starts from that file without a restore; what the user saves goes to
// their own folder and is what later starts read, whatever a new version ships.
#include <gtest/gtest.h>

#include "tests/support/memory_platform.h"
#include "window/kestrane_app.h"

namespace kestrane {
namespace {

constexpr const char* kShipped = "/usr/bin/../share/kestrane/KT32.ini";
constexpr const char* kUserFile = "/home/user/.config/kestrane/KT32.ini";

testing::MemoryPlatform Installed() {
  testing::MemoryPlatform memory;
  memory.programDir = "/usr/bin";
  memory.readOnly["/usr/bin"] = true;
  memory.files[kShipped] = "\"NEC\",0,24,7,.1\r\n";
  return memory;
}

TEST(InstalledConfiguration, FreshUserStartsFromTheShippedFileWithoutARestore) {
  testing::MemoryPlatform memory = Installed();
  Platform platform = memory.platform();
  KestraneApp app(platform);
  app.Start();
  EXPECT_TRUE(memory.messages.empty());
  EXPECT_EQ(app.model()["Dizav"]["NECCommd"].caption(), "NEC");
  EXPECT_EQ(app.state().Myfilename, kUserFile);
  EXPECT_EQ(memory.files.count(kUserFile), 0u);  // nothing to write yet

  // The dialog shows the shipped values without a complaint, and Save writes the user's file.
  app.model().UserClick(app.model()["Dizav"]["Command2"]);
  Form& dialog = app.model()["EffCon"];
  ASSERT_TRUE(dialog.loaded());
  EXPECT_TRUE(memory.messages.empty());
  EXPECT_FALSE(dialog["NECcheck"].value());
  app.model().UserReplaceText(dialog["Text1"], "8");
  app.model().UserClick(dialog["Command1"]);
  EXPECT_FALSE(dialog.loaded());
  EXPECT_EQ(memory.files[kUserFile], "\"NEC\",0,\"8\",\"7\",.1\r\n");
  EXPECT_EQ(memory.files[kShipped], "\"NEC\",0,24,7,.1\r\n");
}

TEST(InstalledConfiguration, SavedSettingsSurviveANewShippedFile) {
  testing::MemoryPlatform memory = Installed();
  memory.files[kShipped] = "\"CEC\",1,24,7,.1\r\n";  // what an upgrade ships
  memory.files[kUserFile] = "\"NEC\",0,\"8\",\"5\",.12\r\n";
  Platform platform = memory.platform();
  KestraneApp app(platform);
  app.Start();
  EXPECT_TRUE(memory.messages.empty());
  EXPECT_EQ(app.model()["Dizav"]["NECCommd"].caption(), "NEC");
  EXPECT_EQ(app.model()["Dizav"]["CmdUnit"].caption(), "FT");
  EXPECT_EQ(app.state().HDAY.text, "8");
}

TEST(InstalledConfiguration, DamagedUserFileIsRestoredInTheUsersFolder) {
  testing::MemoryPlatform memory = Installed();
  memory.files[kUserFile] = "garbage";
  Platform platform = memory.platform();
  KestraneApp app(platform);
  app.Start();
  ASSERT_EQ(memory.messages.size(), 1u);
  EXPECT_EQ(memory.messages[0].title, "Invalid Initialization file");
  EXPECT_EQ(memory.files[kUserFile], "\"CEC\",1,24,7,.1\r\n");
}

}  // namespace
}  // namespace kestrane
