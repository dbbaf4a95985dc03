#include <pugixml.hpp>

#include "attribute_values.h"
#include "paint_manager_registry.h"
#include "resource_store.h"
#include "skinkit/paint_manager.h"
#include "skinkit/resources.h"
#include "win32/errors.h"
#include "win32/text.h"

namespace DuiLib {

using platform::win32::Utf8ToWide;

CResourceManager* CResourceManager::GetInstance() {
    static CResourceManager manager;
    return &manager;
}

void CResourceManager::SetLanguage(LPCTSTR code) {
    m_language = code;
}

bool CResourceManager::LoadLanguage(LPCTSTR file) {
    auto bytes = skinkit::ResourceStore::Get().Read(file ? file : L"");
    if (!bytes) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    pugi::xml_document doc;
    // Texts keep their white space, blank-only ones included.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    if (!doc.load_buffer(bytes->data(), bytes->size(), options, pugi::encoding_auto)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    pugi::xml_node root = doc.document_element();
    if (!skinkit::SameName(Utf8ToWide(root.name()), L"Language")) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::map<std::wstring, std::wstring> texts;
    for (pugi::xml_node node : root.children()) {
        if (node.type() != pugi::node_element || !skinkit::SameName(Utf8ToWide(node.name()), L"Text")) continue;
        const pugi::xml_attribute id = node.attribute("id");
        if (!id || !*id.value()) continue;
        std::string text;
        for (pugi::xml_node part : node.children())
            if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata) text += part.value();
        texts[Utf8ToWide(id.value())] = Utf8ToWide(text); // a later duplicate wins
    }
    m_texts = std::move(texts);
    return true;
}

void CResourceManager::ReloadText() {
    skinkit::ForEachPaintManager([](CPaintManagerUI* pm) { pm->NeedUpdate(); });
}

CDuiString CResourceManager::GetText(LPCTSTR id) const {
    if (!id) return CDuiString();
    auto found = m_texts.find(id);
    return found == m_texts.end() ? CDuiString(id) : CDuiString(found->second);
}

CDuiString CResourceManager::GetControlText(LPCTSTR id, LPCTSTR controlClass) const {
    if (m_query) {
        if (LPCTSTR answer = m_query->QueryControlText(id, controlClass)) return CDuiString(answer);
    }
    return GetText(id);
}

} // namespace DuiLib
