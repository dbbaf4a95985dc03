// The five language files: the same ids in each, every id the layouts and the code use, and the same
// format conversions as the English text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <pugixml.hpp>
#include <regex>

#include "skin_tree.h"

using namespace skin_check;

namespace {

std::map<std::string, std::map<std::string, std::string>> AllLanguages() {
    std::map<std::string, std::map<std::string, std::string>> all;
    for (const std::string& code : LanguageCodes())
        all[code] = ReadLanguage(LanguageFile(code));
    return all;
}

// Ids of the controls in language-text mode of every layout of every archive.
std::set<std::string> IdsUsedByLayouts() {
    std::set<std::string> ids;
    for (const Archive& archive : Archives()) {
        for (const std::string& file : LayoutFiles(StageOf(archive))) {
            pugi::xml_document doc;
            EXPECT_TRUE(doc.load_file((StageOf(archive) / file).c_str())) << archive.name << ": " << file;
            for (pugi::xpath_node node : doc.select_nodes("//*[@resourcetext='true']"))
                ids.insert(node.node().attribute("text").value());
        }
    }
    return ids;
}

std::vector<std::string> Conversions(const std::string& text) {
    static const std::regex conversion(
        R"(%[-+ #0]*(\*|[0-9]+)?(\.(\*|[0-9]+))?(hh|h|ll|l|L|z|j|t|I64|I32)?[diouxXeEfgGaAcCsSpn%])");
    std::vector<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), conversion), end; it != end; ++it)
        found.push_back(it->str());
    return found;
}

TEST(LanguageFiles, EachIsWellFormedWithoutDuplicateIdsAndNamesItsCode) {
    for (const std::string& code : LanguageCodes()) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(LanguageFile(code).c_str())) << code;
        EXPECT_EQ(std::string(doc.child("Language").attribute("code").value()), code);
        std::vector<std::string> duplicates;
        const auto texts = ReadLanguage(LanguageFile(code), &duplicates);
        EXPECT_FALSE(texts.empty()) << code;
        EXPECT_TRUE(duplicates.empty()) << code << ": " << ::testing::PrintToString(duplicates);
        for (const auto& [id, text] : texts)
            EXPECT_FALSE(text.empty()) << code << ": " << id << " is empty";
    }
}

TEST(LanguageFiles, AllHoldTheSameIds) {
    const auto all = AllLanguages();
    const auto& english = all.at("en");
    for (const auto& [code, texts] : all) {
        for (const auto& [id, text] : english)
            EXPECT_TRUE(texts.count(id)) << "lan_" << code << ".xml lacks " << id;
        for (const auto& [id, text] : texts)
            EXPECT_TRUE(english.count(id))
                << "lan_" << code << ".xml has " << id << ", which lan_en.xml lacks";
    }
}

TEST(LanguageFiles, HoldEveryIdTheLayoutsUse) {
    const std::set<std::string> used = IdsUsedByLayouts();
    ASSERT_FALSE(used.empty());
    for (const auto& [code, texts] : AllLanguages())
        for (const std::string& id : used)
            EXPECT_TRUE(texts.count(id)) << "lan_" << code << ".xml lacks " << id << ", used by a layout";
}

TEST(LanguageFiles, HoldEveryIdTheCodeNames) {
    const std::set<std::string> named = IdsNamedByCode();
    // The scan finds the window title at least; an empty set means the scan itself is broken.
    ASSERT_TRUE(named.count("DariVozodazad_text"));
    for (const auto& [code, texts] : AllLanguages())
        for (const std::string& id : named)
            EXPECT_TRUE(texts.count(id)) << "lan_" << code << ".xml lacks " << id << ", named by the code";
}

TEST(LanguageFiles, TheCodeScannerJoinsAdjacentLiteralsAsTheCompilerDoes) {
    EXPECT_EQ(TextIdsOf("Show(L\"tip_text\", L\"yes_text\");"),
              (std::set<std::string>{"tip_text", "yes_text"}));
    EXPECT_EQ(TextIdsOf("GetText(\n    L\"a_long_id_do_you_\"\n    L\"want_to_continue_text\")"),
              (std::set<std::string>{"a_long_id_do_you_want_to_continue_text"}));
    EXPECT_TRUE(TextIdsOf("L\"tip\" L\"_label\"").empty());
}

TEST(LanguageFiles, TranslationsKeepTheEnglishConversionsInOrder) {
    const auto all = AllLanguages();
    for (const auto& [id, english] : all.at("en")) {
        const auto expected = Conversions(english);
        for (const auto& [code, texts] : all) {
            auto it = texts.find(id);
            if (it == texts.end()) continue;
            EXPECT_EQ(Conversions(it->second), expected) << "lan_" << code << ".xml: " << id;
        }
    }
}

TEST(LanguageFiles, TheConversionScannerFindsWhatAFormatterWouldRead) {
    EXPECT_EQ(Conversions("Enter a value from %d to %d"), (std::vector<std::string>{"%d", "%d"}));
    EXPECT_EQ(Conversions("%s: %5.1f%% done, %ls"), (std::vector<std::string>{"%s", "%5.1f", "%%", "%ls"}));
    EXPECT_TRUE(Conversions("no placeholder").empty());
}

// The one-line window refuses share codes as well as names: its refusals name neither.
TEST(LanguageFiles, TheInputRefusalsSuitEveryKindOfInput) {
    const std::map<std::string, std::string> nameWords = {
        {"chs", "名称"}, {"cht", "名稱"}, {"en", "name"}, {"jp", "名前"}, {"kr", "이름"}};
    for (const std::string& code : LanguageCodes()) {
        const std::map<std::string, std::string> texts = ReadLanguage(LanguageFile(code));
        for (const char* id : {"text_input_can_not_be_empty_text", "length_text_input_can_not_more_than_X_text"}) {
            const auto text = texts.find(id);
            ASSERT_NE(text, texts.end()) << code << " " << id;
            std::string lower = text->second;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
            EXPECT_EQ(lower.find(nameWords.at(code)), std::string::npos) << code << " " << id << ": " << text->second;
        }
    }
}

} // namespace
