// Skin files built to hurt: archives that lie about sizes, pictures that declare huge canvases,
// layouts nested or included without end, attribute numbers at the ends of `int`. Each fails the one
// file or picture (or is limited) and the program goes on.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>

#include "TempDir.h"
#include "canvas.h"
#include "skin_files.h"

#if defined(__SANITIZE_ADDRESS__)
// Any single allocation this large is a fault here: the limits keep every skin file far below it.
extern "C" const char* __asan_default_options() {
    return "max_allocation_size_mb=512";
}
#endif

using namespace DuiLib;

namespace {

void Put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

uint32_t Crc32(const std::string& data) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : data) {
        crc ^= c;
        for (int i = 0; i < 8; ++i)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A one-entry stored zip whose headers claim `claimedSize` for `data`.
std::string ZipClaiming(const std::string& name, const std::string& data, uint32_t claimedSize) {
    const uint32_t crc = Crc32(data);
    std::string zip;
    auto common = [&](std::string& out) {
        Put16(out, 20); // version needed
        Put16(out, 0);  // flags
        Put16(out, 0);  // stored
        Put32(out, 0);  // time and date
        Put32(out, crc);
        Put32(out, static_cast<uint32_t>(data.size())); // compressed size
        Put32(out, claimedSize);                        // uncompressed size
        Put16(out, static_cast<uint32_t>(name.size()));
        Put16(out, 0); // extra length
    };
    Put32(zip, 0x04034b50);
    common(zip);
    zip += name + data;
    const uint32_t directoryAt = static_cast<uint32_t>(zip.size());
    std::string directory;
    Put32(directory, 0x02014b50);
    Put16(directory, 20); // version made by
    common(directory);
    Put16(directory, 0); // comment length
    Put16(directory, 0); // disk
    Put16(directory, 0); // internal attributes
    Put32(directory, 0); // external attributes
    Put32(directory, 0); // local header offset
    directory += name;
    zip += directory;
    Put32(zip, 0x06054b50);
    Put16(zip, 0);
    Put16(zip, 0);
    Put16(zip, 1);
    Put16(zip, 1);
    Put32(zip, static_cast<uint32_t>(directory.size()));
    Put32(zip, directoryAt);
    Put16(zip, 0);
    return zip;
}

// A GIF with a `width`×`height` canvas and `frames` frames of one pixel each.
std::string GifOf(uint32_t width, uint32_t height, int frames) {
    std::string gif = "GIF89a";
    Put16(gif, width);
    Put16(gif, height);
    gif += std::string("\x80\x00\x00", 3); // global colour table of two entries
    gif += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
    for (int i = 0; i < frames; ++i) {
        if (frames > 1) gif += std::string("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8); // 100 ms
        gif += std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
        gif += std::string("\x02\x02\x44\x01\x00", 5); // LZW: one pixel of colour 0
    }
    gif += '\x3B';
    return gif;
}

class HostileSkin : public ::testing::Test {
protected:
    void UseZip(const skintest::Entries& entries) {
        skintest::WriteZip((dir / "skin.dll").string(), entries);
        OpenZip();
    }
    // The kit keeps an archive it has opened, so each archive of a test gets a name of its own.
    void OpenZip(const wchar_t* name = L"skin.dll") {
        CPaintManagerUI::SetResourceType(2);
        CPaintManagerUI::SetResourcePath(dir.wstr().c_str());
        ASSERT_TRUE(CPaintManagerUI::SetResourceZip(name));
    }
    CControlUI* Build(LPCTSTR xml) {
        CDialogBuilder builder;
        CControlUI* root = builder.Create(xml, nullptr, nullptr, &scene.pm);
        built.reset(root);
        return root;
    }

    testing_support::TempDir dir;
    skintest::Scene scene{60, 60};
    std::unique_ptr<CControlUI> built;
};

TEST_F(HostileSkin, AnEntryClaimingGigabytesIsAbsentWithoutReservingThem) {
    const std::string layout = "<Label/>";
    dir.Write("skin.dll", ZipClaiming("big.xml", layout, 0xFFFFFFFFu));
    EXPECT_LT(ZipClaiming("big.xml", layout, 0xFFFFFFFFu).size(), 130u);
    OpenZip();
    EXPECT_EQ(Build(L"big.xml"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(HostileSkin, EntriesWhoseClaimedSizeDoesNotMatchTheirDataAreAbsent) {
    const std::string layout = "<Label name='l'/>";
    struct Case {
        const char* what;
        uint32_t claimed;
        bool readable;
    } cases[] = {
        {"exact", static_cast<uint32_t>(layout.size()), true},
        {"larger than the data", static_cast<uint32_t>(layout.size() + 100), false},
        {"smaller than the data", static_cast<uint32_t>(layout.size() - 3), false},
        {"beyond the entry limit", 200u << 20, false},
    };
    int archive = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "skin" + std::to_string(++archive) + ".dll";
        dir.Write(name, ZipClaiming("l.xml", layout, c.claimed));
        OpenZip(std::wstring(name.begin(), name.end()).c_str());
        EXPECT_EQ(Build(L"l.xml") != nullptr, c.readable);
    }
}

TEST_F(HostileSkin, PicturesDeclaringHugeCanvasesAreAbsentAndOthersStillLoad) {
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"UI/wide.gif", GifOf(20000, 15000, 1), false},  // 30 bytes that would decode to 1.2 GB
        {"UI/frames.gif", GifOf(2000, 2000, 40), false}, // 16 MB a frame, 40 frames
        {"UI/side.gif", GifOf(65535, 1, 1), false},
        {"UI/small.gif", GifOf(100, 100, 3), true},
        {"UI/plain.png", skintest::MakePng(8, 8, skintest::Solid(0xFF00FF00)), true},
    };
    EXPECT_LE(cases[0].bytes.size(), 48u);
    skintest::Entries entries;
    for (const Case& c : cases)
        entries.push_back({c.name, c.bytes});
    UseZip(entries);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring name(c.name, c.name + std::char_traits<char>::length(c.name));
        const TImageInfo* image = scene.pm.GetImageEx(name.c_str());
        EXPECT_EQ(image != nullptr, c.loads);
    }
    const TImageInfo* small = scene.pm.GetImageEx(L"UI/small.gif");
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->frames.size(), 3u);
    EXPECT_EQ(small->nX, 100);
}

std::wstring Nested(int depth) {
    std::wstring xml;
    for (int i = 0; i < depth; ++i)
        xml += L"<VerticalLayout>";
    xml += L"<Label name='deep'/>";
    for (int i = 0; i < depth; ++i)
        xml += L"</VerticalLayout>";
    return xml;
}

TEST_F(HostileSkin, DeeplyNestedLayoutsFailWithoutExhaustingTheStack) {
    EXPECT_EQ(Build(Nested(5000).c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));

    // Real layouts nest a few dozen deep and keep building.
    ASSERT_NE(scene.Load(Nested(100).c_str()), nullptr);
    EXPECT_NE(scene.Find(L"deep"), nullptr);
    scene.Render();
}

TEST_F(HostileSkin, NestingThroughIncludesCountsTowardsTheLimit) {
    // Each file nests 60 deep and includes the next: eight of them nest far past any real layout.
    skintest::Entries entries;
    for (int i = 0; i < 8; ++i) {
        std::string xml;
        for (int d = 0; d < 60; ++d)
            xml += "<VerticalLayout>";
        xml += "<Include source='f" + std::to_string(i + 1) + ".xml'/>";
        for (int d = 0; d < 60; ++d)
            xml += "</VerticalLayout>";
        entries.push_back({"f" + std::to_string(i) + ".xml", xml});
    }
    entries.push_back({"f8.xml", "<Label/>"});
    UseZip(entries);
    EXPECT_EQ(Build(L"f0.xml"), nullptr);
    EXPECT_NE(Build(L"f6.xml"), nullptr); // 120 deep: fine
}

TEST_F(HostileSkin, AFileIncludingItselfManyTimesFailsPromptly) {
    std::string self = "<VerticalLayout>";
    for (int i = 0; i < 10; ++i)
        self += "<Include source='self.xml'/>";
    self += "</VerticalLayout>";
    UseZip({{"self.xml", self},
            {"twice.xml", "<VerticalLayout><Include source='part.xml'/>"
                          "<Include source='part.xml'/></VerticalLayout>"},
            {"part.xml", "<Label name='part'/>"}});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Build(L"self.xml"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    // Unbounded, this is 10^8 builds; bounded, it is a few hundred on any machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));

    CControlUI* twice = Build(L"twice.xml");
    ASSERT_NE(twice, nullptr);
    auto* container = dynamic_cast<CContainerUI*>(twice);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->GetCount(), 2);
}

TEST_F(HostileSkin, AttributeNumbersAtTheEndsOfIntAreLimitedAndLayoutStaysSane) {
    struct Case {
        const wchar_t* what;
        const wchar_t* xml;
    } cases[] = {
        {L"font size", L"<Window><Font id='1' name='Sans' size='2147483647'/>"
                       L"<VerticalLayout><Label name='c' font='1' text='Hi'/></VerticalLayout></Window>"},
        {L"inset", L"<VerticalLayout inset='-2147483647,-2147483647,-2147483647,-2147483647'>"
                   L"<Label name='c' text='Hi'/></VerticalLayout>"},
        {L"child padding", L"<VerticalLayout childpadding='2147483647'><Label name='c' text='Hi'/>"
                           L"<Label/><Label/></VerticalLayout>"},
        {L"horizontal child padding", L"<HorizontalLayout childpadding='-2147483647'><Label name='c'/>"
                                      L"<Label/><Label/></HorizontalLayout>"},
        {L"padding",
         L"<VerticalLayout><Label name='c' padding='2147483647,2147483647,2147483647,2147483647'/>"
         L"<Label padding='-2147483647,-2147483647,-2147483647,-2147483647'/></VerticalLayout>"},
        {L"tile gaps",
         L"<TileLayout columns='2147483647' childpadding='2147483647' itemsize='2147483647,2147483647'>"
         L"<Label name='c'/><Label/></TileLayout>"},
        {L"sizes",
         L"<VerticalLayout><Label name='c' width='2147483647' height='2147483647' minwidth='2147483647'"
         L" minheight='2147483647'/><Label height='2147483647'/></VerticalLayout>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        skintest::Scene scene(60, 60);
        ASSERT_NE(scene.Load(c.xml), nullptr);
        scene.Render();
        const RECT rc = scene.Find(L"c")->GetPos();
        EXPECT_LE(rc.left, rc.right);
        EXPECT_LE(rc.top, rc.bottom);
        for (LONG v : {rc.left, rc.top, rc.right, rc.bottom})
            EXPECT_LT(std::abs(static_cast<int64_t>(v)), 1 << 20);
    }
    skintest::Scene fonts(60, 60);
    ASSERT_NE(fonts.Load(cases[0].xml), nullptr);
    EXPECT_LE(fonts.pm.GetFont(1)->iSize, 4096);
}

TEST_F(HostileSkin, TwentyThousandChildrenOfTheLargestSizesKeepTheLayoutSumsInRange) {
    // Each child as large as an attribute may make it, with paddings and gaps of the same size: the sum
    // is far beyond int.
    auto many = [](const wchar_t* layout, const wchar_t* attributes, const wchar_t* child) {
        std::wstring xml = std::wstring(L"<") + layout + L" " + attributes + L">";
        for (int i = 0; i < 20000; ++i) xml += i == 19999 ? std::wstring(child).insert(6, L" name='c'") : child;
        return xml + L"</" + layout + L">";
    };
    struct Case {
        const wchar_t* what;
        std::wstring xml;
    } cases[] = {
        {L"vertical", many(L"VerticalLayout", L"childpadding='32767'",
                           L"<Label height='32767' padding='0,32767,0,32767'/>")},
        {L"horizontal", many(L"HorizontalLayout", L"childpadding='32767'",
                             L"<Label width='32767' padding='32767,0,32767,0'/>")},
        {L"vertical with shares", many(L"VerticalLayout", L"childpadding='32767'", L"<Label padding='0,32767,0,32767'/>")},
        {L"tile rows", many(L"TileLayout", L"columns='1' childpadding='32767'",
                            L"<Label height='32767' padding='0,32767,0,32767'/>")},
        {L"tile items", many(L"TileLayout", L"itemsize='32767,32767' childpadding='32767'", L"<Label padding='1,1,1,1'/>")},
        {L"tile with a gap that eats the item", many(L"TileLayout", L"itemsize='10,10' childpadding='-10'", L"<Label />")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        skintest::Scene scene(60, 60);
        ASSERT_NE(scene.Load(c.xml.c_str()), nullptr);
        scene.Render();
        const RECT rc = scene.Find(L"c")->GetPos();
        for (LONG v : {rc.left, rc.top, rc.right, rc.bottom}) EXPECT_LE(std::abs(static_cast<int64_t>(v)), 1 << 30);
    }
}

TEST_F(HostileSkin, FontIdsAtTheEndOfIntKeepNumberingWithoutWrapping) {
    ASSERT_NE(
        scene.Load(L"<Window><Font id='9999999999' name='First' size='10'/><Font name='Next' size='20'/>"
                   L"<Font id='-9999999999' name='Low' size='30'/><Font name='AfterLow' size='40'/>"
                   L"<Label name='c' font='2147483647' text='Hi'/></Window>"),
        nullptr);
    scene.Render();
    // Ids are limited to the ends of int; an id-less font after the largest shares it.
    EXPECT_EQ(scene.pm.GetFont(std::numeric_limits<int>::max())->sFontName, L"Next");
    EXPECT_EQ(scene.pm.GetFont(-std::numeric_limits<int>::max())->sFontName, L"Low");
    EXPECT_EQ(scene.pm.GetFont(-std::numeric_limits<int>::max() + 1)->sFontName, L"AfterLow");
}

} // namespace
