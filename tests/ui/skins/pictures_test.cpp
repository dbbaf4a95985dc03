// Every picture and included file a layout names exists in every archive that holds the layout, and
// every font a window file's controls use is declared in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <pugixml.hpp>
#include <regex>
#include <set>

#include "skin_tree.h"

using namespace skin_check;
namespace fs = std::filesystem;

namespace {

// The picture of an image description: its "file" (or "res") key, or the whole text.
std::string PictureOf(const std::string& description) {
    static const std::regex key(R"((?:^|\s)(?:file|res)='([^']*)')");
    std::smatch match;
    std::string name = std::regex_search(description, match, key) ? match[1].str() : description;
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

bool EndsWithImage(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name.size() >= 5 && name.compare(name.size() - 5, 5, "image") == 0;
}

bool IsPng(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char head[8] = {};
    in.read(head, 8);
    return in && std::string(head, 8) == "\x89PNG\r\n\x1a\n";
}

class ArchivePictures : public ::testing::TestWithParam<Archive> {};

TEST_P(ArchivePictures, EveryNamedPictureExistsAndIsAPicture) {
    const fs::path tree = StageOf(GetParam());
    ASSERT_TRUE(fs::is_directory(tree)) << tree;
    int named = 0;
    for (const std::string& file : LayoutFiles(tree)) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((tree / file).c_str())) << file;
        for (pugi::xpath_node node : doc.select_nodes("//*")) {
            for (pugi::xml_attribute attribute : node.node().attributes()) {
                if (!EndsWithImage(attribute.name()) || !*attribute.value()) continue;
                const std::string picture = PictureOf(attribute.value());
                ++named;
                EXPECT_TRUE(fs::is_regular_file(tree / picture))
                    << file << ": " << node.node().attribute("name").value() << " " << attribute.name()
                    << " names " << picture << ", which the archive lacks";
                if (picture.size() > 4 && picture.substr(picture.size() - 4) == ".png" &&
                    fs::exists(tree / picture)) {
                    EXPECT_TRUE(IsPng(tree / picture)) << picture;
                }
            }
        }
    }
    EXPECT_GT(named, 0);
}

// The code sets pictures too (a key's turbo mark, the axis animations): the classic configuration
// editor's (config/) must be in the classic archives, the advanced editor's (advanced/) in the modern
// ones, every other in all six.
bool ServesLayout(const std::string& file, bool modern) {
    if (file.rfind("config/", 0) == 0) return !modern;
    if (file.rfind("advanced/", 0) == 0) return modern;
    return true;
}

TEST_P(ArchivePictures, EveryPictureTheCodeNamesExists) {
    const fs::path tree = StageOf(GetParam());
    int named = 0;
    for (const auto& [picture, files] : PicturesNamedByCode()) {
        for (const std::string& file : files) {
            if (!ServesLayout(file, GetParam().modern)) continue;
            ++named;
            EXPECT_TRUE(fs::is_regular_file(tree / picture)) << file << " names " << picture << ", which the archive lacks";
        }
    }
    EXPECT_GT(named, 0);
}

TEST_P(ArchivePictures, EveryIncludedFileExists) {
    const fs::path tree = StageOf(GetParam());
    for (const std::string& file : LayoutFiles(tree)) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((tree / file).c_str())) << file;
        for (pugi::xpath_node node : doc.select_nodes("//Include")) {
            std::string source = node.node().attribute("source").value();
            std::replace(source.begin(), source.end(), '\\', '/');
            EXPECT_TRUE(fs::is_regular_file(tree / source)) << file << " includes " << source;
        }
    }
}

TEST_P(ArchivePictures, WindowFilesDeclareEveryFontTheirControlsUse) {
    const fs::path tree = StageOf(GetParam());
    for (const std::string& file : LayoutFiles(tree)) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((tree / file).c_str())) << file;
        pugi::xml_node window = doc.child("Window");
        if (!window) continue;
        std::set<std::string> declared;
        int defaults = 0;
        for (pugi::xml_node font : window.children("Font")) {
            declared.insert(font.attribute("id").value());
            if (font.attribute("default").as_bool()) ++defaults;
        }
        EXPECT_EQ(defaults, 1) << file << " needs one default font";
        for (pugi::xpath_node node : window.select_nodes(".//*[@font]"))
            EXPECT_TRUE(declared.count(node.node().attribute("font").value()))
                << file << ": " << node.node().attribute("name").value() << " uses the undeclared font "
                << node.node().attribute("font").value();
    }
}

// Nothing paints a window behind its root control, so a rounded root leaves black corner pixels.
TEST_P(ArchivePictures, EveryWindowsRootPaintsItsCornersSquare) {
    const fs::path tree = StageOf(GetParam());
    int windows = 0;
    for (const std::string& file : LayoutFiles(tree)) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((tree / file).c_str())) << file;
        pugi::xml_node window = doc.child("Window");
        if (!window) continue;
        for (pugi::xml_node root : window.children()) {
            const std::string kind = root.name();
            if (kind == "Font" || kind == "Default" || kind == "Image") continue;
            ++windows;
            EXPECT_TRUE(root.attribute("borderround").empty()) << file << ": the window's root is rounded";
            break;
        }
    }
    EXPECT_GT(windows, 0);
}

TEST_P(ArchivePictures, TheArchiveWithItsLanguagesAndIconIsInTheProgramFolder) {
    EXPECT_TRUE(fs::is_regular_file(fs::path(PROGRAM_DIR) / GetParam().name));
    EXPECT_TRUE(fs::is_regular_file(StageOf(GetParam()) / "main.xml"));
    for (const std::string& code : LanguageCodes())
        EXPECT_TRUE(fs::is_regular_file(StageOf(GetParam()) / "lang" / ("lan_" + code + ".xml"))) << code;
    // The main windows set icon 107, which the kit takes from the archive's root.
    EXPECT_TRUE(IsPng(StageOf(GetParam()) / "icon107.png"));
}

INSTANTIATE_TEST_SUITE_P(SixArchives, ArchivePictures, ::testing::ValuesIn(Archives()),
                         [](const ::testing::TestParamInfo<Archive>& info) {
                             std::string name = info.param.name.substr(0, info.param.name.size() - 4);
                             return name;
                         });

TEST(PictureDescriptions, ThePictureIsTheFileKeyOrTheWholeText) {
    EXPECT_EQ(PictureOf("UI/logo.png"), "UI/logo.png");
    EXPECT_EQ(PictureOf("file='UI\\nav_hot.png' corner='10,10,10,10'"), "UI/nav_hot.png");
    EXPECT_EQ(PictureOf("dest='16,14,36,34' file='UI/icon.png' "), "UI/icon.png");
    EXPECT_EQ(PictureOf("res='UI/strip.png' restype='PNG'"), "UI/strip.png");
}

TEST(PictureDescriptions, TheCodesPicturesAreItsDescriptionsAndUIPathsButNotItsFormats) {
    const struct {
        const char* code;
        std::set<std::string> pictures;
    } cases[] = {
        {R"(SetBkImage(L"file='UI\\Turbo.png' dest='2,2,12,18' ");)", {"UI/Turbo.png"}},
        {R"(icon = "UI/info.png";)", {"UI/info.png"}},
        {R"(SetBkImage(on ? L"file='UI\\y1.gif'" : L"file='UI\\z1.gif'");)", {"UI/y1.gif", "UI/z1.gif"}},
        {R"(Format(L"file='%s\\motion.gif'", folder);)", {}},
        {R"(Log("UI is ready: %d.png", n); text = L"UI";)", {}},
        {R"(// shown as "file='<folder>\<file>'"
            char quote = '"'; /* "UI/old.png" */ name = L"UI/new.png";)", {"UI/new.png"}},
    };
    for (const auto& c : cases) EXPECT_EQ(PicturesOf(c.code), c.pictures) << c.code;
}

} // namespace

namespace skin_check {
void PrintTo(const Archive& archive, std::ostream* os) {
    *os << archive.name;
}
} // namespace skin_check
