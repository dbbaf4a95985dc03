// Layout files and XML text into control trees.
#include <pugixml.hpp>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "attribute_values.h"
#include "resource_store.h"
#include "skinkit/builder.h"
#include "skinkit/container.h"
#include "skinkit/paint_manager.h"
#include "standard_controls.h"
#include "win32/errors.h"
#include "win32/misc.h"
#include "win32/text.h"


namespace DuiLib {
namespace {

using platform::win32::Utf8ToWide;
using skinkit::SameName;

constexpr int kMaxIncludeDepth = 8;
// A layout is a skin file anyone may replace: nesting is bounded so building cannot overflow the stack
// (and neither can deleting, laying out or painting the tree later), and the whole build, includes
// and all, is bounded so a file that includes itself many times cannot take exponential time.
constexpr int kMaxNesting = 256;
constexpr int kMaxElements = 50000;
constexpr int kMaxIncludes = 256;

void Log(const std::wstring& line) {
    OutputDebugStringW((L"skinkit: " + line + L"\n").c_str());
}

bool IsXmlText(LPCTSTR xml) {
    for (LPCTSTR p = xml; *p; ++p) {
        if (*p == L' ' || *p == L'\t' || *p == L'\r' || *p == L'\n' || *p == 0xFEFF) continue;
        return *p == L'<';
    }
    return false;
}

// Parses a layout given as text or as a skin file name; false (last error set) when it cannot be read.
bool LoadDocument(LPCTSTR xml, pugi::xml_document& doc) {
    pugi::xml_parse_result result;
    if (IsXmlText(xml)) {
        const std::string utf8 = platform::win32::WideToUtf8(xml);
        result = doc.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8);
    } else {
        std::optional<std::vector<uint8_t>> bytes = skinkit::ResourceStore::Get().Read(xml);
        if (!bytes) {
            Log(std::wstring(L"layout not found: ") + xml);
            SetLastError(ERROR_FILE_NOT_FOUND);
            return false;
        }
        result = doc.load_buffer(bytes->data(), bytes->size(), pugi::parse_default, pugi::encoding_auto);
    }
    if (!result) {
        Log(L"layout is not well-formed XML: " + Utf8ToWide(result.description()));
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    return true;
}

class Builder {
public:
    Builder(IDialogBuilderCallback* callback, CPaintManagerUI* pm) : m_callback(callback), m_pm(pm) {}

    // False once the layout broke a limit; the build then fails as a whole.
    bool WithinLimits() const { return !m_tooLarge; }

    CControlUI* BuildRoot(pugi::xml_node root) {
        if (!SameName(Utf8ToWide(root.name()), L"Window")) return BuildControl(root);
        ConfigureWindow(root);
        for (pugi::xml_node node : root.children()) {
            if (node.type() != pugi::node_element) continue;
            const std::wstring name = Utf8ToWide(node.name());
            if (SameName(name, L"Font")) AddFont(node);
            else if (SameName(name, L"Default")) AddDefault(node);
        }
        for (pugi::xml_node node : root.children()) {
            if (node.type() != pugi::node_element) continue;
            const std::wstring name = Utf8ToWide(node.name());
            if (SameName(name, L"Font") || SameName(name, L"Default")) continue;
            return BuildControl(node);
        }
        Log(L"window layout has no control");
        return nullptr;
    }

private:
    CControlUI* Create(const std::wstring& element) {
        if (CControlUI* control = skinkit::CreateStandardControl(element)) return control;
        const std::wstring className = L"C" + element + L"UI";
        if (CControlUI* control = CControlFactory::GetInstance()->CreateControl(className.c_str())) return control;
        if (m_callback) {
            if (CControlUI* control = m_callback->CreateControl(element.c_str())) return control;
        }
        return nullptr;
    }

    // Counts one more element at the current nesting; false (and the build marked failed) past a limit.
    bool Admit() {
        if (m_tooLarge) return false;
        if (m_nesting >= kMaxNesting || ++m_elements > kMaxElements) {
            Log(m_nesting >= kMaxNesting ? L"layout nested too deeply" : L"layout has too many elements");
            m_tooLarge = true;
            return false;
        }
        return true;
    }

    CControlUI* BuildControl(pugi::xml_node node) {
        if (!Admit()) return nullptr;
        const std::wstring element = Utf8ToWide(node.name());
        CControlUI* control = Create(element);
        if (!control) {
            Log(L"unknown element skipped with its content: " + element);
            return nullptr;
        }
        if (m_pm) {
            if (LPCTSTR defaults = m_pm->GetDefaultAttributeList(element.c_str())) control->ApplyAttributeList(defaults);
        }
        for (pugi::xml_attribute attr : node.attributes())
            control->SetAttribute(Utf8ToWide(attr.name()).c_str(), Utf8ToWide(attr.value()).c_str());
        if (auto* container = dynamic_cast<IContainerUI*>(control)) {
            ++m_nesting;
            AddChildren(node, container);
            --m_nesting;
        }
        return control;
    }

    void AddChildren(pugi::xml_node node, IContainerUI* container) {
        for (pugi::xml_node child : node.children()) {
            if (m_tooLarge) return;
            if (child.type() != pugi::node_element) continue;
            if (SameName(Utf8ToWide(child.name()), L"Include")) {
                Include(child, container);
                continue;
            }
            if (CControlUI* control = BuildControl(child)) {
                if (!container->Add(control)) delete control;
            }
        }
    }

    // <Include source="file.xml"/>: the file's control (or a Window's first control) in place.
    void Include(pugi::xml_node node, IContainerUI* container) {
        const std::wstring source = Utf8ToWide(node.attribute("source").value());
        if (source.empty() || m_depth >= kMaxIncludeDepth) {
            Log(L"include skipped: " + source);
            return;
        }
        if (++m_includes > kMaxIncludes) {
            Log(L"layout includes too many files");
            m_tooLarge = true;
            return;
        }
        pugi::xml_document doc;
        if (!LoadDocument(source.c_str(), doc)) return;
        ++m_depth;
        CControlUI* control = BuildRoot(doc.document_element());
        --m_depth;
        if (control && !container->Add(control)) delete control;
    }

    void ConfigureWindow(pugi::xml_node root) {
        if (!m_pm) return;
        for (pugi::xml_attribute attr : root.attributes()) {
            const std::wstring name = Utf8ToWide(attr.name());
            const std::wstring value = Utf8ToWide(attr.value());
            RECT rc;
            SIZE sz;
            if (SameName(name, L"size")) {
                if (skinkit::ParseSize(value, sz)) m_pm->SetInitSize(sz.cx, sz.cy);
            } else if (SameName(name, L"caption")) {
                if (skinkit::ParseRect(value, rc)) m_pm->SetCaptionRect(rc);
            } else if (SameName(name, L"sizebox")) {
                if (skinkit::ParseRect(value, rc)) m_pm->SetSizeBox(rc);
            } else if (SameName(name, L"mininfo")) {
                if (skinkit::ParseSize(value, sz)) m_pm->SetMinInfo(sz.cx, sz.cy);
            } else if (SameName(name, L"maxinfo")) {
                if (skinkit::ParseSize(value, sz)) m_pm->SetMaxInfo(sz.cx, sz.cy);
            } else if (SameName(name, L"roundcorner")) {
                if (skinkit::ParseSize(value, sz)) m_pm->SetRoundCorner(sz.cx, sz.cy);
            } else if (SameName(name, L"defaultfontcolor")) {
                m_pm->SetDefaultFontColor(skinkit::ParseColor(value));
            } else if (SameName(name, L"disabledfontcolor")) {
                m_pm->SetDefaultDisabledColor(skinkit::ParseColor(value));
            }
        }
    }

    void AddFont(pugi::xml_node node) {
        if (!m_pm) return;
        std::wstring face = Utf8ToWide(node.attribute("name").value());
        const std::wstring file = Utf8ToWide(node.attribute("file").value());
        if (!file.empty()) {
            const CDuiString family = CPaintManagerUI::AddFontFile(file.c_str());
            if (family.IsEmpty()) Log(L"font file not usable: " + file);
            else if (face.empty()) face = family.str();
        }
        const pugi::xml_attribute id = node.attribute("id");
        const int fontId = id ? skinkit::ParseInt(Utf8ToWide(id.value())) : m_nextFontId;
        // A font without an id takes the one after the last; past the largest id it shares that one.
        m_nextFontId = fontId < std::numeric_limits<int>::max() ? fontId + 1 : fontId;
        auto flag = [&node](const char* name) { return skinkit::ParseBool(Utf8ToWide(node.attribute(name).value())); };
        m_pm->AddFont(fontId, face.c_str(), skinkit::ParseLength(Utf8ToWide(node.attribute("size").value())),
                      flag("bold"), flag("underline"), flag("italic"), flag("default"));
    }

    void AddDefault(pugi::xml_node node) {
        if (!m_pm) return;
        m_pm->AddDefaultAttributeList(Utf8ToWide(node.attribute("name").value()).c_str(),
                                      Utf8ToWide(node.attribute("value").value()).c_str());
    }

    IDialogBuilderCallback* m_callback;
    CPaintManagerUI* m_pm;
    int m_depth = 0;
    int m_nesting = 0;
    int m_elements = 0;
    int m_includes = 0;
    bool m_tooLarge = false;
    int m_nextFontId = 0;
};

} // namespace

CControlUI* CDialogBuilder::Create(LPCTSTR xml, LPCTSTR, IDialogBuilderCallback* callback, CPaintManagerUI* pm,
                                   CControlUI* parent) {
    if (!xml || !*xml) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    pugi::xml_document doc;
    if (!LoadDocument(xml, doc)) return nullptr;
    Builder builder(callback, pm);
    CControlUI* root = builder.BuildRoot(doc.document_element());
    if (!builder.WithinLimits()) {
        delete root;
        root = nullptr;
    }
    if (!root) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    if (parent) {
        auto* container = dynamic_cast<IContainerUI*>(parent);
        if (!container || !container->Add(root)) {
            delete root;
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    }
    return root;
}

} // namespace DuiLib
