/*
 * Checks how a locator turns a program folder and a list of base folders into an ordered list of
 * candidate paths, and how a lookup returns the first one that is a file. The cases go from pure
 * path arithmetic, through temporary folder trees and the process's working folder, to the assets
 * beside the built program.
 */
#include "dvn/gui/assets.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.hpp"

namespace dvn::gui {
namespace {

namespace fs = std::filesystem;

TEST(AssetLocator, CandidatesInOrderEachOnce) {
  // The bases repeat the program folder, hold an empty path and one with "..": the repeat lists no
  // path twice, the empty one adds nothing, and "/work/x/../w" comes out as "/work/w".
  const AssetLocator locator("/opt/dvn/apps", {"/opt/dvn/apps", "", "/work/x/../w"});
  EXPECT_EQ(locator.asset_dir(), fs::path("/opt/dvn/apps/assets"));
  EXPECT_EQ(locator.candidates("icon.png"), (std::vector<fs::path>{
                                                "/opt/dvn/apps/assets/icon.png",
                                                "/opt/dvn/assets/icon.png",
                                                "/opt/dvn/apps/icon.png",
                                                "/work/w/assets/icon.png",
                                                "/work/w/icon.png",
                                            }));
}

TEST(AssetLocator, FindsTheFirstExistingFile) {
  const dvn::testing::TempDir dir;
  fs::create_directories(dir / "apps" / "assets");
  fs::create_directories(dir / "base" / "assets");
  std::ofstream(dir / "base" / "assets" / "icon.png") << "x";
  std::ofstream(dir / "base" / "icon.ico") << "x";
  const AssetLocator locator(dir / "apps", {dir / "base"});
  EXPECT_EQ(locator.find_asset("icon.png"), dir / "base" / "assets" / "icon.png");
  // One icon lies in the base's assets folder, the other directly in the base; both places count.
  EXPECT_TRUE(locator.missing_assets().empty());
  // Beside the program wins over the bases.
  std::ofstream(dir / "apps" / "assets" / "icon.png") << "x";
  EXPECT_EQ(locator.find_asset("icon.png"), dir / "apps" / "assets" / "icon.png");
  // A folder of that name is no asset.
  fs::create_directories(dir / "apps" / "assets" / "qrcode.png");
  EXPECT_EQ(locator.find_asset("qrcode.png"), std::nullopt);

  const AssetLocator empty(dir / "nothing", {});
  EXPECT_EQ(empty.missing_assets(), (std::vector<std::string>{"icon.png", "icon.ico"}));
}

TEST(AssetLocator, TheWorkingFoldersAssetsCountForTheProcess) {
  const dvn::testing::TempDir dir;
  fs::create_directories(dir / "assets");
  std::ofstream(dir / "assets" / "only_here.png") << "x";
  // The working folder belongs to the whole process, so both lookups finish before it is restored,
  // and the checks come after.
  const fs::path saved = fs::current_path();
  fs::current_path(dir.path());
  const AssetLocator locator = AssetLocator::for_process("");
  const auto found = locator.find_asset("only_here.png");
  const auto nowhere = locator.find_asset("nowhere.png");
  fs::current_path(saved);
  // The working folder is reported with symbolic links resolved, so the expected path must be
  // canonical too.
  EXPECT_EQ(found, fs::canonical(dir / "assets" / "only_here.png"));
  EXPECT_EQ(nowhere, std::nullopt);
}

TEST(AssetLocator, TheBuiltProgramCarriesItsAssets) {
  // With no bases given, the icons must be found from the program's own folder.
  const AssetLocator locator(fs::path(DVN_DORVANE).parent_path(), {});
  EXPECT_TRUE(locator.missing_assets().empty()) << locator.asset_dir();
  EXPECT_TRUE(FORBIDDEN_ASSETS.empty());
  EXPECT_TRUE(MOCKUP_UPLOAD_NAMES.empty());
}

}  // namespace
}  // namespace dvn::gui
