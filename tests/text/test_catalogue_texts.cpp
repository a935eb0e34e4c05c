// The program's own lookup of its texts, where the C library has no gettext:
// which catalogue the locale variables and the system's language pick, and
// reading it from a folder whose name is not ASCII.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "text/CatalogueTexts.h"
#include "text/Paths.h"

namespace {
namespace fs = std::filesystem;
using Names = std::vector<std::string>;

TEST(CatalogueLanguages, FollowTheLocaleVariablesAsGettextDoesThenTheSystem) {
    struct Case {
        const char* what;
        TLocaleNames locale;
        const char* system;
        Names want;
    };
    const Case cases[] = {
        {"nothing set: the system's language", {}, "pl_PL", {"pl_PL", "pl"}},
        {"LANG over the system", {"", "", "", "en_US.UTF-8"}, "pl_PL", {"en_US", "en"}},
        {"LC_ALL over LC_MESSAGES over LANG", {"", "de_DE.UTF-8", "pl_PL.UTF-8", "en_US.UTF-8"}, "", {"de_DE", "de"}},
        {"LC_MESSAGES over LANG", {"", "", "pl_PL.UTF-8", "en_US.UTF-8"}, "", {"pl_PL", "pl"}},
        {"LANGUAGE's list first", {"de:pl_PL", "", "", "en_US.UTF-8"}, "", {"de", "pl_PL", "pl", "en_US", "en"}},
        {"LANGUAGE over the system too", {"pl", "", "", ""}, "en_GB", {"pl", "en_GB", "en"}},
        {"the C locale: English, LANGUAGE ignored", {"pl", "C", "", ""}, "pl_PL", {}},
        {"POSIX with a modifier", {"", "", "", "POSIX"}, "pl_PL", {}},
        {"a modifier and a codeset cut off", {"", "", "", "sr_RS.UTF-8@latin"}, "", {"sr_RS", "sr"}},
        {"a bare language", {"", "", "", "pl"}, "", {"pl"}},
        {"nothing anywhere", {}, "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(CatalogueLanguages(c.locale, c.system), c.want) << c.what;
}

class CatalogueTextsTest : public ::testing::Test {
protected:
    // A folder of this test's own, named as a Polish user's is.
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                Utf8Path("migotek-Łucja-" + std::to_string(std::random_device{}()) + "/Użytkownicy/locale");
        fs::create_directories(root_ / "pl" / "LC_MESSAGES");
        fs::copy_file(fs::path(MIGOTEK_LOCALE_DIR) / "pl" / "LC_MESSAGES" / "migotek.mo",
                      root_ / "pl" / "LC_MESSAGES" / "migotek.mo");
    }
    void TearDown() override { fs::remove_all(root_.parent_path().parent_path()); }
    std::string Root() const {
        const std::u8string s = root_.u8string();
        return std::string(s.begin(), s.end());
    }
    fs::path root_;
};

TEST_F(CatalogueTextsTest, ReadsTheFirstLanguageThatHasACatalogueFromAFolderWithPolishLetters) {
    TCatalogueTexts texts;
    ASSERT_TRUE(texts.Load(Root(), "migotek", {"de_DE", "de", "pl_PL", "pl"}));
    EXPECT_EQ(texts.Language(), "pl");
    // A title line keyed with its context, and a text without one.
    const char* title = texts.Find(std::string("title") + '\004' + "A TOY FOR PLAYING WITH THE MOUSE");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(std::string(title), "PROGRAM DO ZABAWY MYSZKĄ");
    ASSERT_NE(texts.Find("already running on display %s"), nullptr);
    EXPECT_EQ(std::string(texts.Find("already running on display %s")), "już działa na ekranie %s");
    EXPECT_EQ(texts.Find("no such text"), nullptr);
}

TEST_F(CatalogueTextsTest, NoCatalogueForAnyLanguageLeavesEveryTextEnglish) {
    for (const Names& languages : {Names{}, Names{"en_US", "en"}, Names{"de"}}) {
        TCatalogueTexts texts;
        EXPECT_FALSE(texts.Load(Root(), "migotek", languages));
        EXPECT_EQ(texts.Find("already running on display %s"), nullptr);
    }
    // A catalogue that cannot be read is passed over, as a missing one.
    std::filesystem::resize_file(root_ / "pl" / "LC_MESSAGES" / "migotek.mo", 10);
    TCatalogueTexts texts;
    EXPECT_FALSE(texts.Load(Root(), "migotek", {"pl"}));
}

}  // namespace
