// The data view of interconnect models (IBIS 7.0): the sets of the .ibs file and of the .ims
// files its groups name, their models as read, and the components' groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vortanik/vortanik.hpp"

namespace {

vortanik::Document Load(const std::string &szCase) {
  vortanik::Options options;
  options.newer_versions = true;
  return vortanik::load_file(std::string(VORTANIK_CASES_DIR) + "/newer/icm/" + szCase + "/t.ibs",
                             options);
}

TEST(InterconnectView, SetsOfTheIbsFileThenOfTheImsFilesWithTheirGroups) {
  const vortanik::Document document = Load("groups_find_their_sets_in_the_ibs_and_in_ims_files");
  ASSERT_EQ(document.interconnect_model_sets.size(), 3u);
  const vortanik::InterconnectModelSet &local = document.interconnect_model_sets[0];
  EXPECT_EQ(local.name, "Local");
  EXPECT_EQ(local.file, "t.ibs");
  EXPECT_EQ(local.line, 37u);
  ASSERT_EQ(local.models.size(), 1u);
  const vortanik::InterconnectModel &loc = local.models[0];
  EXPECT_EQ(loc.name, "loc");
  EXPECT_EQ(loc.line, 38u);
  EXPECT_FALSE(loc.file_ts);
  ASSERT_TRUE(loc.file_ibis_iss);
  EXPECT_EQ(loc.file_ibis_iss->file, "loc.iss");
  EXPECT_EQ(loc.file_ibis_iss->circuit_name, "loc_typ");
  EXPECT_EQ(loc.number_of_terminals, 2u);
  ASSERT_EQ(loc.terminals.size(), 2u);
  EXPECT_EQ(loc.terminals[1].number, 2u);
  EXPECT_EQ(loc.terminals[1].type, "Buffer_I/O");
  EXPECT_EQ(loc.terminals[1].qualifier, "pin_name");
  EXPECT_EQ(loc.terminals[1].entry, "A1");
  EXPECT_EQ(loc.terminals[1].line, 42u);

  const vortanik::InterconnectModelSet &remote = document.interconnect_model_sets[2];
  EXPECT_EQ(remote.name, "Remote");
  EXPECT_EQ(remote.manufacturer, "Acme Packaging");
  EXPECT_EQ(remote.file, "sets/remote.ims");
  ASSERT_EQ(remote.models.size(), 1u);
  EXPECT_EQ(remote.models[0].file, "sets/remote.ims");
  EXPECT_EQ(remote.models[0].terminals[1].type, "Pad_I/O");
  EXPECT_EQ(document.headers.size(), 2u);  // the .ims file's own header

  ASSERT_EQ(document.components.size(), 1u);
  const std::vector<vortanik::InterconnectModelGroup> &groups =
      document.components[0].interconnect_model_groups;
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].name, "Main");
  EXPECT_EQ(groups[0].line, 13u);
  // The line of one entry is left out; the rest as written.
  ASSERT_EQ(groups[0].sets.size(), 7u);
  EXPECT_EQ(groups[0].sets[1].set, "Remote");
  EXPECT_EQ(groups[0].sets[1].file_reference, "sets/remote.ims");
  EXPECT_EQ(groups[0].sets[2].file_reference, "na");
  EXPECT_EQ(groups[0].sets[2].line, 16u);
  EXPECT_TRUE(groups[1].sets.empty());
  EXPECT_EQ(groups[2].sets.size(), 1u);
}

TEST(InterconnectView, ParamsAndUnusedPortTermination) {
  const vortanik::Document document = Load("touchstone_and_ibis_iss_files_against_their_models");
  ASSERT_EQ(document.interconnect_model_sets.size(), 1u);
  const std::vector<vortanik::InterconnectModel> &models =
      document.interconnect_model_sets[0].models;
  ASSERT_EQ(models.size(), 10u);
  EXPECT_EQ(models[0].file_ts, "two.s2p");
  ASSERT_TRUE(models[2].unused_port_termination);
  EXPECT_EQ(models[2].unused_port_termination->kind, "Open");
  EXPECT_FALSE(models[2].unused_port_termination->resistance);
  ASSERT_EQ(models[6].params.size(), 1u);
  EXPECT_EQ(models[6].params[0].name, "r");
  EXPECT_EQ(models[6].params[0].format, "Value");
  EXPECT_EQ(models[6].params[0].value, "1.5");
  EXPECT_EQ(models[3].terminals[2].type, "A_gnd");
  EXPECT_EQ(models[3].terminals[2].qualifier, "");
}

// A 2.x run knows no interconnect keyword: the view has no set.
TEST(InterconnectView, NoneWithoutNewerVersions) {
  const vortanik::Document document =
      vortanik::load_file(std::string(VORTANIK_CASES_DIR) +
                          "/newer/icm/groups_find_their_sets_in_the_ibs_and_in_ims_files/t.ibs");
  EXPECT_TRUE(document.interconnect_model_sets.empty());
  EXPECT_EQ(document.result.status, 3);
}

}  // namespace
