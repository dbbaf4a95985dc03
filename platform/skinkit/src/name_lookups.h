#pragma once
// The paint manager's kept answers of name lookups (see CPaintManagerUI::LookUp).
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "skinkit/paint_manager.h"

namespace DuiLib {

struct CPaintManagerUI::TNameLookups {
    uint64_t generation = 0;
    struct Key {
        CControlUI* start;
        bool includeStart;
        std::wstring name;
        bool operator==(const Key& o) const {
            return start == o.start && includeStart == o.includeStart && name == o.name;
        }
    };
    struct Hash {
        size_t operator()(const Key& k) const {
            return std::hash<std::wstring>()(k.name) ^ (std::hash<const void*>()(k.start) << 1) ^ k.includeStart;
        }
    };
    std::unordered_map<Key, CControlUI*, Hash> found; // null for a name the tree lacks
    // A window that looks up many names in one unchanged tree (its initialisation) gets every name of
    // the tree indexed in one walk instead of one walk per name.
    int rootWalks = 0;
    bool indexed = false;
    std::unordered_map<std::wstring, CControlUI*> index; // each name's first control in tree order
};

} // namespace DuiLib
