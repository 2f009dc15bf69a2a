/*
 * Fills the shared list of found companies, has BuildCompanyTree turn it into a flat list of tree
 * items, and checks each item's text and indent and, where it matters, its entry number and path.
 * Since the list lives in the global g, SetFound resets the shared state before filling it, and
 * the tests that use it reset it again at the end. The batch button rule, the expansion of
 * branches and the splitting of paths are tested on plain values without that state.
 */
#include "shell/logic/company_tree.h"

#include <gtest/gtest.h>

#include "core/state/shared_state.h"

namespace tw {
namespace {

struct Entry {
  String path, name, period;
};

void SetFound(const std::vector<Entry>& entries) {
  ResetSharedState();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    g.HoldFoundPath(static_cast<long>(i)) = entries[i].path;
    // The path "b" marks an incomplete entry: its path is set but its file entry stays empty. That
    // makes it differ from an entry with no path at all, which ends the list.
    g.HoldFoundFiles(static_cast<long>(i)) = entries[i].path == "b" ? String() : entries[i].path;
    g.CompanyListName(static_cast<long>(i)) = entries[i].name;
    g.CompanyListPeriod(static_cast<long>(i)) = entries[i].period;
  }
}

std::vector<std::pair<String, int>> TextsAndIndents(const std::vector<CompanyTreeItem>& items) {
  std::vector<std::pair<String, int>> out;
  for (const auto& item : items) out.emplace_back(item.text, item.indent);
  return out;
}

using Items = std::vector<std::pair<String, int>>;

TEST(CompanyTree, WindowsStylePathsGiveTheDocumentedTree) {
  SetFound({{"C:\\DATA\\ACME", "ACME INC.", "12/31/2023"}, {"C:\\DATA\\BETA", "BETA CO", "6/30/2023"}});
  const auto items = BuildCompanyTree();
  // Both companies share C: and DATA, so these folders appear once and the second company adds
  // only its own line.
  EXPECT_EQ(TextsAndIndents(items), (Items{{"C:", 0},
                                           {"DATA", 1},
                                           {"ACME - ACME INC. - 12/31/2023", 2},
                                           {"BETA - BETA CO - 6/30/2023", 2}}));
  // `entry` is the company's index in the found list, not its place in the tree. Folder lines
  // carry -1.
  EXPECT_EQ(items[2].entry, 0);
  EXPECT_EQ(items[3].entry, 1);
  EXPECT_EQ(items[1].entry, -1);
  EXPECT_EQ(items[1].path, "C:\\DATA");
  ResetSharedState();
}

TEST(CompanyTree, MachinePathsStartAtTheRoot) {
  // The blanks around this name must not show in the tree text.
  SetFound({{"/srv/data/ACME", " ACME INC. ", "12/31/2023"},
            {"/srv/data/ACME/X", "SUB", "2023"},
            {"/srv/other/Z", "ZED", "2022"}});
  const auto items = BuildCompanyTree();
  EXPECT_EQ(TextsAndIndents(items), (Items{{"/", 0},
                                           {"srv", 1},
                                           {"data", 2},
                                           {"ACME - ACME INC. - 12/31/2023", 3},
                                           {"ACME", 3},  // the folder that holds X
                                           {"X - SUB - 2023", 4},
                                           {"other", 2},
                                           {"Z - ZED - 2022", 3}}));
  EXPECT_EQ(items[4].path, "/srv/data/ACME");
  // The second ACME line stands for a folder, yet looking up its path still leads to the company
  // found there.
  EXPECT_EQ(FoundEntryForFolder(items[4].path), 0);  // that folder is itself a company
  EXPECT_EQ(FoundEntryForFolder(items[2].path), -1);
  // This is the beginning of found paths but no whole one, so it must not match.
  EXPECT_EQ(FoundEntryForFolder("/srv/dat"), -1);
  ResetSharedState();
}

TEST(CompanyTree, IncompleteEntriesAreSkippedAndAnEmptyEntryEndsTheList) {
  SetFound({{"/d/A", "A", "1"}, {"/d/B", "B", "2"}, {"/d/C", "C", "3"}, {"b", "", ""}, {"/d/E", "E", "5"},
            {"", "", ""}, {"/d/G", "G", "7"}});
  const auto items = BuildCompanyTree();
  EXPECT_EQ(TextsAndIndents(items),
            (Items{{"/", 0}, {"d", 1}, {"A - A - 1", 2}, {"B - B - 2", 2}, {"C - C - 3", 2}, {"E - E - 5", 2}}));
  // E keeps index 4 of the found list, because the skipped entry before it still counts. G, at
  // index 6, is never reached, as the empty entry at 5 ends the list.
  EXPECT_EQ(items.back().entry, 4);
  ResetSharedState();
}

TEST(CompanyTree, DeepFoldersAreNotRepeated) {
  const String deep = "/1/2/3/4/5/6/7/8/9";
  SetFound({{deep + "/A", "A", "1"}, {deep + "/B", "B", "2"}});
  const auto items = BuildCompanyTree();
  ASSERT_EQ(items.size(), 12u);  // root, 9 folders, 2 leaves: the second company adds its leaf only
  // The root has indent 0 and folders 1 to 9 have indents 1 to 9, so both companies stand at
  // indent 10, as items 10 and 11.
  EXPECT_EQ(items[10].indent, 10);
  EXPECT_EQ(items[11].text, "B - B - 2");
  EXPECT_EQ(items[11].indent, 10);
  ResetSharedState();
}

TEST(CompanyTree, SimilarNamesKeepTheirOwnEntries) {
  // CO1 is the beginning of CO10, so a comparison by prefix would give one company the other's
  // entry.
  SetFound({{"C:\\D\\CO1", "ONE", "2023"}, {"C:\\D\\CO10", "TEN", "2023"}});
  const auto items = BuildCompanyTree();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[2].text, "CO1 - ONE - 2023");
  EXPECT_EQ(items[2].entry, 0);
  EXPECT_EQ(items[3].entry, 1);
  ResetSharedState();
}

TEST(CompanyTree, BatchButtonRule) {
  struct Case {
    String name;
    bool shows;
  };
  // The letters jex count in any case and need not start the name, but a name made up of them
  // alone does not show the button.
  for (const Case& c : std::vector<Case>{{"JEX Holding", true},
                                         {"Ajex Holding", true},
                                         {"Jex", false},
                                         {"JEX", false},
                                         {"Ajax Holding", false},
                                         {"jex co", true}})
    EXPECT_EQ(CompanyNameShowsBatchButton(c.name), c.shows) << c.name;
}

TEST(CompanyTree, ExpansionOfSmallAndLargeTrees) {
  // The fields are text, indent, entry and path. The two folders have an item below them and are
  // expanded; the company at the end has none.
  std::vector<CompanyTreeItem> small = {{"/", 0, -1, "/"}, {"d", 1, -1, "/d"}, {"A", 2, 0, "/d/A"}};
  EXPECT_EQ(CompanyTreeExpansion(small), (std::vector<bool>{true, true, false}));
  std::vector<CompanyTreeItem> large;
  // Indents alternate between 0 and 1, so item 0 is a branch holding item 1, and so on up to item
  // 5000 holding item 5001.
  for (int i = 0; i < 5003; ++i) large.push_back({"x", i % 2, -1, ""});
  const auto expand = CompanyTreeExpansion(large);
  EXPECT_TRUE(expand[0]);
  EXPECT_FALSE(expand[1]);
  EXPECT_TRUE(expand[5000]);
  EXPECT_FALSE(expand[5002]);  // beyond index 5000 branches stay collapsed
}

TEST(SplitCompanyFolderPath, Table) {
  struct Case {
    String path;
    std::vector<String> folders;
    String name;
  };
  // A leading slash counts as a folder of its own, while a path that is only a root or a drive has
  // no folders and becomes the name. Doubled and trailing separators add no empty parts.
  const std::vector<Case> cases = {
      {"C:\\DATA\\ACME", {"C:", "DATA"}, "ACME"},
      {"/srv/data/ACME", {"/", "srv", "data"}, "ACME"},
      {"/ACME", {"/"}, "ACME"},
      {"/", {}, "/"},
      {"C:\\", {}, "C:"},
      {"/srv//data/", {"/", "srv"}, "data"},
  };
  for (const Case& c : cases) {
    const SplitCompanyPath split = SplitCompanyFolderPath(c.path);
    EXPECT_EQ(split.folders, c.folders) << c.path;
    EXPECT_EQ(split.name, c.name) << c.path;
  }
}

}  // namespace
}  // namespace tw
