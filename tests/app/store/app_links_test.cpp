// The applications a profile follows: how they are kept in the `app` column, and linking and
// unlinking them in the database.

#include "app/store/app_links.h"

#include <gtest/gtest.h>

#include "tests/app/store/store_test_support.h"

namespace tastrel {
namespace {

using Names = std::vector<std::string>;

// Names are separated by ';', and a backslash escapes only ';' or another backslash.
TEST(AppLinks, ColumnTextsReadAsTheirNames) {
    const struct {
        const char* column;
        Names names;
        const char* why;
    } cases[] = {
        {"", {}, "a profile that follows nothing"},
        {"firefox", {"firefox"}, "a single name, as any older column holds"},
        {"firefox;Steam;code", {"firefox", "Steam", "code"}, "several, in the order they were linked"},
        {" firefox ; ;;Steam; ", {"firefox", "Steam"}, "blanks trimmed, empty names dropped"},
        {"Steam;steam;STEAM", {"Steam"}, "repeats differing in case only are one application"},
        {"a\\;b;c", {"a;b", "c"}, "an escaped separator belongs to the name"},
        {"C:\\Games\\x.exe", {"C:\\Games\\x.exe"}, "a lone backslash stays as it is"},
        {"ends\\\\;next", {"ends\\", "next"}, "an escaped backslash before the separator"},
        {"trailing\\", {"trailing\\"}, "a backslash at the very end is kept"},
    };
    for (const auto& c : cases) EXPECT_EQ(AppLinks::Parse(c.column).Names(), c.names) << c.why;
}

// Each list is built with Add and then written by Format; Parse must give back the same names in
// the same order, including names that hold ';' or '\'.
TEST(AppLinks, EveryListSurvivesFormatAndParse) {
    const Names lists[] = {
        {"firefox"},
        {"firefox", "Steam"},
        {"a;b", "c\\", "\\;", "x\\y", "\\\\"},
        {"Jogo Ação", "日本語"},
    };
    for (const Names& names : lists) {
        AppLinks links;
        for (const std::string& name : names) ASSERT_TRUE(links.Add(name)) << name;
        EXPECT_EQ(AppLinks::Parse(links.Format()).Names(), names) << links.Format();
    }
    // A column written before profiles followed several applications writes back byte for byte.
    for (const char* old : {"firefox", "C:\\Games\\x.exe", "name with spaces"}) {
        EXPECT_EQ(AppLinks::Parse(old).Format(), old);
    }
}

TEST(AppLinks, AddAndRemoveIgnoreCaseAndRefuseBlanksAndOverflow) {
    AppLinks links;
    EXPECT_TRUE(links.Add("Firefox"));
    // Add refuses a name already present in another case, and a name that is blank once trimmed.
    EXPECT_FALSE(links.Add("firefox"));
    EXPECT_FALSE(links.Add("   "));
    // Contains trims and ignores case, so " FIREFOX " matches "Firefox".
    EXPECT_TRUE(links.Contains(" FIREFOX "));
    EXPECT_FALSE(links.Remove("steam"));
    EXPECT_TRUE(links.Remove("FireFox"));
    EXPECT_TRUE(links.IsEmpty());

    std::string column;
    // Builds kMaxLinks + 10 names; Parse keeps only the first kMaxLinks, so the last one kept is
    // app(kMaxLinks - 1).
    for (std::size_t i = 0; i < AppLinks::kMaxLinks + 10; ++i) column += "app" + std::to_string(i) + ";";
    AppLinks full = AppLinks::Parse(column);
    EXPECT_EQ(full.Names().size(), AppLinks::kMaxLinks);
    EXPECT_EQ(full.Names().back(), "app" + std::to_string(AppLinks::kMaxLinks - 1));
    // At kMaxLinks names, Add refuses even a new name.
    EXPECT_FALSE(full.Add("one more"));
}

class AppLinksInDatabase : public testing::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        game_ = db_.AddProfile({0, "Game", "", 0, 0});
        editor_ = db_.AddProfile({0, "Editor", "", 0, 0});
    }
    Names LinksOf(int profile) { return ReadAppLinks(db_, profile).Names(); }

    int game_ = 0;
    int editor_ = 0;
};

TEST_F(AppLinksInDatabase, AnApplicationFollowsOneProfileOnly) {
    ASSERT_TRUE(LinkApplication(db_, game_, "steam"));
    ASSERT_TRUE(LinkApplication(db_, game_, "Factorio"));
    ASSERT_TRUE(LinkApplication(db_, editor_, "code"));
    EXPECT_EQ(LinksOf(game_), (Names{"steam", "Factorio"}));

    // Linking it elsewhere takes it from the profile that had it.
    ASSERT_TRUE(LinkApplication(db_, editor_, "FACTORIO"));
    EXPECT_EQ(LinksOf(game_), Names{"steam"});
    EXPECT_EQ(LinksOf(editor_), (Names{"code", "FACTORIO"}));
    EXPECT_EQ(ReadAllAppLinks(db_), (std::vector<ProfileAppLinks>{{game_, AppLinks::Parse("steam")},
                                                                   {editor_, AppLinks::Parse("code;FACTORIO")}}));

    ASSERT_TRUE(UnlinkApplication(db_, editor_, "code"));
    // Unlinking a name that was never linked still reports success.
    EXPECT_TRUE(UnlinkApplication(db_, editor_, "never linked"));
    EXPECT_EQ(LinksOf(editor_), Names{"FACTORIO"});
}

TEST_F(AppLinksInDatabase, RefusalsChangeNothing) {
    ASSERT_TRUE(LinkApplication(db_, game_, "steam"));
    // The raw profile and app columns are taken so the check can prove no refused call wrote
    // anything.
    const auto before = testing::QueryColumn(DatabasePath(), "SELECT profile, app FROM t_profile_data");
    // 999 is not one of the ids created in SetUp.
    EXPECT_FALSE(LinkApplication(db_, 999, "steam")) << "no such profile";
    EXPECT_FALSE(LinkApplication(db_, editor_, "  ")) << "blank name";
    EXPECT_FALSE(UnlinkApplication(db_, 999, "steam"));
    // Reading an unknown profile gives an empty list, not a failure.
    EXPECT_TRUE(ReadAppLinks(db_, 999).IsEmpty());
    EXPECT_EQ(testing::QueryColumn(DatabasePath(), "SELECT profile, app FROM t_profile_data"), before);
}

}  // namespace
}  // namespace tastrel
