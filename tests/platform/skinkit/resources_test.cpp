// Skin files from the zip archive and from a folder, and language texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include <unzip.h>

#include "TempDir.h"
#include "canvas.h"
#include "entry_name.h"
#include "skin_files.h"
#include "win32/text.h"
#include "zip_archive.h"

using namespace DuiLib;

namespace {

std::string LabelXml(const char* text) {
    return std::string("<Label name='which' text='") + text + "'/>";
}

// The same label as UTF-16 with a byte-order mark.
std::string Utf16Layout(const char* text) {
    const std::string xml = LabelXml(text);
    std::string out = "\xFF\xFE";
    for (char c : xml) {
        out += c;
        out += '\0';
    }
    return out;
}

const skintest::Entries& SkinEntries() {
    static const skintest::Entries entries = {
        {"main.xml", LabelXml("main")},
        {"wide.xml", Utf16Layout("utf-16")},
        {"ui/Case.xml", LabelXml("lower folder")},
        {"UI/case.xml", LabelXml("exact")},
        {"UI/device/Vandrel_dongle/device.xml", LabelXml("dongle")},
        {"feature\\add_more_light.xml", LabelXml("backslashed entry")},
        {"lang/lan_en.xml",
         "<Language code='en'><Text id='tip_text'>Tip</Text><Text id='spaced'>  two  words </Text>"
         "<Text id='dup'>first</Text><Text id='dup'>last</Text><Text id='escaped'>a\\r\\nb &amp; c</Text></Language>"},
        {"lang/lan_chs.xml", "<Language code='chs'><Text id='tip_text'>\xE6\x8F\x90\xE7\xA4\xBA</Text></Language>"},
    };
    return entries;
}

// The text of the label a layout file holds, or "" when the file is not found.
std::wstring Which(const wchar_t* file) {
    std::unique_ptr<CControlUI> control(CDialogBuilder().Create(file));
    return control ? control->GetText().str() : L"";
}

// Case-blind lookups between names that differ only in case are ordered by the archive; a folder has
// no such order, so they are checked in the archive only.
void ExpectLookups(bool caseTies) {
    const struct {
        const wchar_t* asked;
        const wchar_t* found;
        bool tie = false;
    } cases[] = {
        {L"main.xml", L"main"},
        {L"wide.xml", L"utf-16"},
        {L"UI\\case.xml", L"exact"},
        {L"ui\\Case.xml", L"lower folder"},
        {L"Ui/CASE.XML", L"lower folder", true},
        {L"UI\\device\\vandrel_dongle\\device.xml", L"dongle"},
        {L"feature/add_more_light.xml", L"backslashed entry"},
        {L"./feature\\\\add_more_light.xml", L"backslashed entry"},
        {L"/main.xml", L"main"},
        {L"absent.xml", L""},
        {L"UI", L""},
    };
    for (const auto& c : cases) {
        if (caseTies || !c.tie) {
            EXPECT_EQ(Which(c.asked), c.found) << std::filesystem::path(c.asked).string();
        }
    }
}

class ZipResources : public ::testing::Test {
protected:
    void SetUp() override {
        skintest::WriteZip((dir / "skin.dll").string(), SkinEntries());
        CPaintManagerUI::SetResourceType(2);
        CPaintManagerUI::SetResourcePath((dir.wstr() + L"\\").c_str());
        ASSERT_TRUE(CPaintManagerUI::SetResourceZip(L"skin.dll"));
    }
    testing_support::TempDir dir;
};

TEST_F(ZipResources, NamesResolveWithBackslashesAndCaseFallbackPreferringExactMatches) {
    ExpectLookups(true);
}

TEST_F(ZipResources, TheArchiveIsOpenedOnceAndKept) {
    std::filesystem::remove(dir / "skin.dll");
    EXPECT_EQ(Which(L"main.xml"), L"main");
    // Setting the same archive again keeps the open one (the file is gone, so a reopen would fail).
    EXPECT_TRUE(CPaintManagerUI::SetResourceZip(L"skin.dll"));
    EXPECT_EQ(Which(L"UI\\case.xml"), L"exact");
}

TEST_F(ZipResources, MissingOrCorruptArchivesMakeEverythingAbsent) {
    EXPECT_FALSE(CPaintManagerUI::SetResourceZip(L"skin_missing.dll"));
    EXPECT_EQ(Which(L"main.xml"), L"");
    dir.Write("skin_bad.dll", "PK\x03\x04 this is not a zip archive");
    EXPECT_FALSE(CPaintManagerUI::SetResourceZip(L"skin_bad.dll"));
    EXPECT_EQ(Which(L"main.xml"), L"");
    EXPECT_FALSE(CPaintManagerUI::SetResourceZip(L"skin.dll", true, L"secret"));
    CPaintManagerUI pm;
    EXPECT_EQ(pm.GetImageEx(L"main.xml"), nullptr);
}

TEST(FolderResources, NamesResolveUnderTheResourcePathAndCannotClimbOut) {
    testing_support::TempDir dir;
    for (const auto& [name, bytes] : SkinEntries()) {
        std::string path = name;
        std::replace(path.begin(), path.end(), '\\', '/');
        std::filesystem::create_directories((dir / path).parent_path());
        dir.Write(path, bytes);
    }
    std::filesystem::create_directories(dir / "skin");
    dir.Write("outside.xml", LabelXml("outside"));
    CPaintManagerUI::SetResourceType(1);
    CPaintManagerUI::SetResourcePath(dir.wstr().c_str());
    ExpectLookups(false);
    CPaintManagerUI::SetResourcePath((dir.wstr() + L"/skin").c_str());
    EXPECT_EQ(Which(L"..\\outside.xml"), L"");
    EXPECT_EQ(Which(L"skin/../../outside.xml"), L"");
}

class LanguageTexts : public ZipResources {
protected:
    CResourceManager& texts = *CResourceManager::GetInstance();
};

TEST_F(LanguageTexts, GetTextAnswersTheTableOrTheIdItself) {
    texts.SetLanguage(L"en");
    EXPECT_EQ(texts.GetLanguage(), L"en");
    ASSERT_TRUE(texts.LoadLanguage(L"lang\\lan_en.xml"));
    const struct {
        const wchar_t* id;
        const wchar_t* text;
    } cases[] = {
        {L"tip_text", L"Tip"},
        {L"spaced", L"  two  words "},
        {L"dup", L"last"},
        {L"escaped", L"a\\r\\nb & c"},
        {L"missing_text", L"missing_text"},
        {L"Tip_Text", L"Tip_Text"},
    };
    for (const auto& c : cases) EXPECT_EQ(texts.GetText(c.id), c.text);
    EXPECT_FALSE(texts.LoadLanguage(L"lang\\lan_none.xml"));
    EXPECT_EQ(texts.GetText(L"tip_text"), L"Tip");
}

TEST_F(LanguageTexts, ReloadChangesWhatALanguageTextLabelPaints) {
    ASSERT_TRUE(texts.LoadLanguage(L"lang\\lan_en.xml"));
    skintest::Scene scene(120, 30);
    ASSERT_NE(scene.Load(L"<HorizontalLayout><Label name='title' resourcetext='true' text='tip_text'/>"
                         L"<Label name='plain' text='tip_text'/></HorizontalLayout>"),
              nullptr);
    skintest::TextRecorder recorder;
    scene.Render();
    EXPECT_EQ(recorder.TextsIn(scene.Find(L"title")->GetPos()), (std::vector<std::wstring>{L"Tip"}));
    EXPECT_EQ(recorder.TextsIn(scene.Find(L"plain")->GetPos()), (std::vector<std::wstring>{L"tip_text"}));

    recorder.records.clear();
    texts.SetLanguage(L"chs");
    ASSERT_TRUE(texts.LoadLanguage(L"lang\\lan_chs.xml"));
    texts.ReloadText();
    EXPECT_TRUE(scene.pm.IsUpdateNeeded());
    scene.Render();
    EXPECT_EQ(recorder.TextsIn(scene.Find(L"title")->GetPos()), (std::vector<std::wstring>{L"\u63d0\u793a"}));
    EXPECT_EQ(scene.Find(L"title")->GetText(), L"tip_text");
    texts.SetLanguage(L"en");
}

TEST_F(LanguageTexts, TheQueryInterfaceIsAskedFirst) {
    struct Query : IQueryControlText {
        LPCTSTR QueryControlText(LPCTSTR id, LPCTSTR type) override {
            asked = std::wstring(id) + L"/" + type;
            return std::wstring(id) == L"tip_text" ? L"from the window" : nullptr;
        }
        std::wstring asked;
    } query;
    ASSERT_TRUE(texts.LoadLanguage(L"lang\\lan_en.xml"));
    texts.SetTextQueryInterface(&query);
    CLabelUI label;
    label.SetResourceText(true);
    label.SetText(L"tip_text");
    EXPECT_EQ(label.GetShownText(), L"from the window");
    EXPECT_EQ(query.asked, L"tip_text/LabelUI");
    label.SetText(L"spaced");
    EXPECT_EQ(label.GetShownText(), L"  two  words ");
    texts.SetTextQueryInterface(nullptr);
}

TEST_F(ZipResources, FontFilesOfTheSkinBecomeUsableByFamily) {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", std::ios::binary);
    ASSERT_TRUE(in.good());
    const std::string face((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    skintest::WriteZip((dir / "fonts.dll").string(), {{"fonts/face.ttf", face}, {"fonts/bad.ttf", "not a font"}});
    ASSERT_TRUE(CPaintManagerUI::SetResourceZip(L"fonts.dll"));
    EXPECT_EQ(CPaintManagerUI::AddFontFile(L"fonts\\face.ttf"), L"DejaVu Sans Mono");
    EXPECT_EQ(CPaintManagerUI::AddFontFile(L"fonts\\bad.ttf"), L"");
    EXPECT_EQ(CPaintManagerUI::AddFontFile(L"fonts\\absent.ttf"), L"");
    skintest::Scene scene(10, 10);
    ASSERT_NE(scene.Load(L"<Window><Font id='1' file='fonts/face.ttf' size='13' default='true'/><Label/></Window>"), nullptr);
    EXPECT_EQ(scene.pm.GetDefaultFontInfo()->sFontName, L"DejaVu Sans Mono");
}

// The index is read from the central directory in one pass: every entry is found, in the project's
// own archives and in archives with a comment, bytes before them or folder entries.
std::vector<std::pair<std::string, uint64_t>> WalkedEntries(const std::string& path) {
    std::vector<std::pair<std::string, uint64_t>> found;
    unzFile zip = unzOpen64(path.c_str());
    if (!zip) return found;
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        char name[1024];
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK) break;
        const std::string text(name);
        if (!text.empty() && text.back() != '/') found.emplace_back(text, info.uncompressed_size);
    }
    unzClose(zip);
    return found;
}

void ExpectEveryEntryRead(const std::string& path, size_t expectedCount) {
    const auto walked = WalkedEntries(path);
    ASSERT_EQ(walked.size(), expectedCount) << path;
    std::unique_ptr<skinkit::ZipArchive> archive = skinkit::ZipArchive::Open(path);
    ASSERT_NE(archive, nullptr) << path;
    EXPECT_EQ(archive->EntryCount(), walked.size()) << path;
    for (const auto& [name, size] : walked) {
        std::vector<uint8_t> data;
        EXPECT_TRUE(archive->Read(skinkit::NormaliseEntryName(platform::win32::Utf8ToWide(name)), data))
            << path << ": " << name;
        EXPECT_EQ(data.size(), size) << path << ": " << name;
    }
}

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ZipIndex, EveryEntryOfTheProjectsSkinArchivesIsFound) {
    for (const char* name : {KORVANE_SKIN_ARCHIVES}) {
        const std::string path = std::string(PROGRAM_DIR) + "/" + name;
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        const size_t count = WalkedEntries(path).size();
        EXPECT_GT(count, 50u) << path;
        ExpectEveryEntryRead(path, count);
    }
}

TEST(ZipIndex, EveryEntryIsFoundWhateverSurroundsTheDirectory) {
    testing_support::TempDir dir;
    const std::string plain = (dir / "plain.zip").string();
    skintest::WriteZip(plain, {{"main.xml", LabelXml("main")},
                               {"UI/", ""},
                               {"UI/a.png", std::string(3000, 'a')},
                               {"lang/lan_en.xml", "<Language/>"}});
    const std::string bytes = FileBytes(plain);
    const std::string comment = "an archive comment";
    std::string commented = bytes;
    commented[commented.size() - 2] = static_cast<char>(comment.size());
    commented += comment;
    const struct {
        const char* what;
        std::string bytes;
        size_t entries;
    } cases[] = {
        {"plain", bytes, 3},
        {"with a comment", commented, 3},
        {"after a stub", std::string(777, '\x90') + bytes, 3},
    };
    for (const auto& c : cases) {
        const std::string path = (dir / "case.zip").string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        ExpectEveryEntryRead(path, c.entries);
    }
}

} // namespace
