#pragma once
// The skins as the checks see them: the six archives, their unzipped trees, the language files and
// the texts the program's code names.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace skin_check {

struct Archive {
    std::string name; // "skin_Modern_Dark.dll"
    bool modern;      // the modern layout's main window
};
const std::vector<Archive>& Archives();

// The unzipped tree of an archive, as the build left it.
std::filesystem::path StageOf(const Archive& archive);
// Every layout file of a tree (language files excluded), relative paths with '/'.
std::vector<std::string> LayoutFiles(const std::filesystem::path& tree);

// The five language codes and the file of each in the skin sources.
const std::vector<std::string>& LanguageCodes();
std::filesystem::path LanguageFile(const std::string& code);
// id -> text of a language file; duplicates are reported through `duplicates`.
std::map<std::string, std::string> ReadLanguage(const std::filesystem::path& file,
                                                std::vector<std::string>* duplicates = nullptr);

// Language ids written as wide string literals ending in "_text" or "_ttp" in a piece of code, adjacent
// literals joined as the compiler joins them.
std::set<std::string> TextIdsOf(const std::string& code);
// Those of the program's code, other than the names of the layouts' controls.
std::set<std::string> IdsNamedByCode();
// Names of the layouts' controls (name="…" of every layout file).
std::set<std::string> ControlNamesOfLayouts();
// Control names a piece of code looks up by literal: the name argument of the look-up calls
// (FindControl, FindSkinControl, FindSubControlByName, the pages' and windows' helpers, SetText on a
// manager) and the names of a braced list a range-for hands to one of them.
std::set<std::string> LookedUpNamesOf(const std::string& code);
// The pictures a piece of code names by literal: the "file='…'" of an image description, or a literal
// that is a picture's path under UI, with '/' for '\\'. Formatted paths (with %) are left out.
std::set<std::string> PicturesOf(const std::string& code);
// picture -> the files of the program's code that name it.
std::map<std::string, std::set<std::string>> PicturesNamedByCode();
// name -> the files of the program's code that look it up.
std::map<std::string, std::set<std::string>> NamesLookedUpByCode();

} // namespace skin_check
