#include "skin_tree.h"

#include <algorithm>
#include <fstream>
#include <pugixml.hpp>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace skin_check {

const std::vector<Archive>& Archives() {
    static const std::vector<Archive> archives = {
        {"skin.dll", false},
        {"skin_Morvessa.dll", false},
        {"skin_Modern.dll", true},
        {"skin_Modern_Dark.dll", true},
        {"skin_Modern_Morvessa.dll", true},
        {"skin_Modern_Dark_Morvessa.dll", true},
    };
    return archives;
}

fs::path StageOf(const Archive& archive) {
    return fs::path(SKIN_STAGE_DIR) / archive.name;
}

std::vector<std::string> LayoutFiles(const fs::path& tree) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(tree)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
        const std::string relative = fs::relative(entry.path(), tree).generic_string();
        if (relative.rfind("lang/", 0) == 0) continue;
        files.push_back(relative);
    }
    std::sort(files.begin(), files.end());
    return files;
}

const std::vector<std::string>& LanguageCodes() {
    static const std::vector<std::string> codes = {"chs", "cht", "en", "jp", "kr"};
    return codes;
}

fs::path LanguageFile(const std::string& code) {
    return fs::path(SKIN_SOURCE_DIR) / "lang" / ("lan_" + code + ".xml");
}

std::map<std::string, std::string> ReadLanguage(const fs::path& file, std::vector<std::string>* duplicates) {
    std::map<std::string, std::string> texts;
    pugi::xml_document doc;
    if (!doc.load_file(file.c_str())) return texts;
    for (pugi::xml_node text : doc.child("Language").children("Text")) {
        const std::string id = text.attribute("id").value();
        if (!texts.emplace(id, text.text().get()).second && duplicates) duplicates->push_back(id);
    }
    return texts;
}

// Names of the layouts' controls: a control may be named like a text id ("msg_text").
std::set<std::string> ControlNamesOfLayouts() {
    static const std::regex name(R"re(\bname="([^"]+)")re");
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(SKIN_SOURCE_DIR) / "layouts")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string layout = text.str();
        for (std::sregex_iterator it(layout.begin(), layout.end(), name), end; it != end; ++it)
            names.insert((*it)[1].str());
    }
    return names;
}

std::set<std::string> TextIdsOf(const std::string& code) {
    // A long id is written as adjacent literals that the compiler joins (L"…_do_you_" L"want_…_text").
    static const std::regex adjacent(R"re("\s*L")re");
    static const std::regex literal(R"re(L"([A-Za-z0-9_]+_(text|ttp))")re");
    const std::string joined = std::regex_replace(code, adjacent, "");
    std::set<std::string> ids;
    for (std::sregex_iterator it(joined.begin(), joined.end(), literal), end; it != end; ++it)
        ids.insert((*it)[1].str());
    return ids;
}

// Calls `read` with each source file of the program's code (its path relative to the code's folder)
// and its text.
template <class Read> void ForEachCodeFile(Read&& read) {
    for (const auto& entry : fs::recursive_directory_iterator(CODE_SOURCE_DIR)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        read(fs::relative(entry.path(), CODE_SOURCE_DIR).generic_string(), text.str());
    }
}

std::set<std::string> IdsNamedByCode() {
    const std::set<std::string> controls = ControlNamesOfLayouts();
    std::set<std::string> ids;
    ForEachCodeFile([&](const std::string&, const std::string& code) {
        for (const std::string& id : TextIdsOf(code))
            if (!controls.count(id)) ids.insert(id);
    });
    return ids;
}

namespace {

// The string literals of a piece of code, escapes kept as written; comments and character literals
// are skipped.
std::vector<std::string> StringLiterals(const std::string& code) {
    std::vector<std::string> literals;
    for (size_t at = 0; at < code.size(); ++at) {
        if (code.compare(at, 2, "//") == 0) {
            at = code.find('\n', at);
            if (at == std::string::npos) break;
        } else if (code.compare(at, 2, "/*") == 0) {
            at = code.find("*/", at + 2);
            if (at == std::string::npos) break;
            ++at;
        } else if (code[at] == '"' || code[at] == '\'') {
            const char quote = code[at];
            size_t end = at + 1;
            while (end < code.size() && code[end] != quote) end += code[end] == '\\' ? 2 : 1;
            if (quote == '"') literals.push_back(code.substr(at + 1, end - at - 1));
            at = end;
        }
    }
    return literals;
}

} // namespace

std::set<std::string> PicturesOf(const std::string& code) {
    static const std::regex file(R"re(file='([^']+)')re");
    static const std::regex path(R"re(^UI[\\/]+[^ ']+\.(png|gif|jpg|bmp)$)re", std::regex::icase);
    std::set<std::string> pictures;
    for (const std::string& text : StringLiterals(code)) {
        std::smatch match;
        std::string picture;
        if (std::regex_search(text, match, file))
            picture = match[1].str();
        else if (std::regex_match(text, path))
            picture = text;
        if (picture.empty() || picture.find('%') != std::string::npos) continue;
        // The literal's "\\" is one backslash in the program, a folder separator to the kit.
        picture = std::regex_replace(picture, std::regex(R"re(\\+|/)re"), "/");
        pictures.insert(picture);
    }
    return pictures;
}

std::map<std::string, std::set<std::string>> PicturesNamedByCode() {
    std::map<std::string, std::set<std::string>> pictures;
    ForEachCodeFile([&](const std::string& file, const std::string& code) {
        for (const std::string& picture : PicturesOf(code)) pictures[picture].insert(file);
    });
    return pictures;
}

namespace {

const char* const kLookUp =
    R"re((?:\bFindControl\b|\bFindSkinControl\b|\bFindSkinControlAs<[^>]*>|\bFindSubControlByName\b)re"
    R"re(|\bFindPageControl\b|\bFindConfigControl\b|\bFindControlInLayout\b|\bpages::Find\b|\bpages::FindAs<[^>]*>)re"
    R"re(|\bSetRequiredText\b|\bSetControlText\b|\bSetText\s*\(\s*(?:m_PaintManager|\*?m_pPaintManager|\*?pm)\s*,))re";

// The text of the argument list that starts at `open` (just after its '('), nested calls included.
std::string ArgumentsAt(const std::string& code, size_t open) {
    int depth = 1;
    size_t at = open;
    for (; at < code.size() && depth > 0; ++at) {
        if (code[at] == '(') ++depth;
        if (code[at] == ')') --depth;
    }
    return code.substr(open, at - open);
}

} // namespace

std::set<std::string> LookedUpNamesOf(const std::string& code) {
    // The name is the first argument, or the second after a manager, a control or a window.
    static const std::regex call(std::string(kLookUp) + R"re(\s*\(?)re");
    static const std::regex name(R"re(^\s*(?:[^,"]+,\s*)?L"([A-Za-z_][A-Za-z0-9_]*)")re");
    static const std::regex loop(
        R"re(for\s*\(\s*(?:const\s+)?(?:wchar_t|auto|LPCTSTR)\s*\*?\s*(?:const\s*)?(\w+)\s*:\s*\{([^}]*)\}\s*\))re");
    static const std::regex literal(R"re(L"([A-Za-z_][A-Za-z0-9_]*)")re");
    std::set<std::string> names;
    for (std::sregex_iterator it(code.begin(), code.end(), call), end; it != end; ++it) {
        const size_t open = static_cast<size_t>(it->position() + it->length());
        // SetText's manager is part of the match: its name comes first in what is left.
        const std::string args = ArgumentsAt(code, open);
        std::smatch found;
        if (std::regex_search(args, found, name)) names.insert(found[1].str());
    }
    for (std::sregex_iterator it(code.begin(), code.end(), loop), end; it != end; ++it) {
        const std::string body = code.substr(static_cast<size_t>(it->position() + it->length()), 240);
        const std::regex uses(std::string(kLookUp) + R"re(\s*\(?\s*(?:[^,"()]+,\s*)?)re" + (*it)[1].str() + R"re(\b)re");
        if (!std::regex_search(body, uses)) continue;
        const std::string list = (*it)[2].str();
        for (std::sregex_iterator lit(list.begin(), list.end(), literal), done; lit != done; ++lit)
            names.insert((*lit)[1].str());
    }
    return names;
}

std::map<std::string, std::set<std::string>> NamesLookedUpByCode() {
    std::map<std::string, std::set<std::string>> names;
    ForEachCodeFile([&](const std::string& file, const std::string& code) {
        for (const std::string& name : LookedUpNamesOf(code)) names[name].insert(file);
    });
    return names;
}

} // namespace skin_check
