// The web service's numbering of macro keys, macro trigger keys and trigger modes. Names are narrow
// text in the ANSI code page, which is UTF-8 here.
#include <iterator>

#include "Log.h"
#include "profile/ProfileAdaptor.h"

namespace {

struct stMacroKeyJson {
    int nCode;
    const char* pszName;
};

// Application macro keys -1 to 31 (row 0 is -1, no key): the left stick's eight directions clockwise
// from up, the right stick's, Menu, View, pad left, up, down, right, A, B, X, Y, LB, LT, RB, RT, L3, R3.
constexpr stMacroKeyJson kMacroKeys[] = {
    {2, "Empty"}, {40, "L↑"}, {47, "L↗"}, {39, "L→"},    {49, "L↘"},     {41, "L↓"}, {48, "L↙"},
    {38, "L←"},   {46, "L↖"}, {36, "R↑"}, {43, "R↗"},    {35, "R→"},     {45, "R↘"}, {37, "R↓"},
    {44, "R↙"},   {34, "R←"}, {42, "R↖"}, {11, "Start"}, {10, "Select"}, {18, "?"},  {16, "▲"},
    {17, "▼"},    {19, "?"},  {0, "A"},   {1, "B"},      {3, "X"},       {4, "Y"},   {6, "LB"},
    {8, "LT"},    {7, "RB"},  {9, "RT"},  {13, "L3"},    {14, "R3"},
};
constexpr int kFirstKey = -1;
constexpr int kLastKey = kFirstKey + int(std::size(kMacroKeys)) - 1;
static_assert(kLastKey == 31);

constexpr int kNoCode = -1;
constexpr int kFirstTriggerCode = 23; // M1
constexpr int kTriggerKeyCount = 4;
constexpr unsigned char kModeSwap[] = {1, 0, 3, 2}; // the same table both ways

} // namespace

int CProfileAdaptor::AppMacroKey2Json(int key) {
    CScopeLog trace("CProfileAdaptor::AppMacroKey2Json");
    if (key < kFirstKey || key > kLastKey) return kNoCode;
    return kMacroKeys[key - kFirstKey].nCode;
}

int CProfileAdaptor::Json2AppMacroKey(int code) {
    CScopeLog trace("CProfileAdaptor::Json2AppMacroKey");
    for (int key = kFirstKey; key <= kLastKey; ++key)
        if (kMacroKeys[key - kFirstKey].nCode == code) return key;
    return -1;
}

std::string CProfileAdaptor::Translate2JsonKeyName(int key) {
    CScopeLog trace("CProfileAdaptor::Translate2JsonKeyName");
    if (key < kFirstKey || key > kLastKey) return "Empty";
    return kMacroKeys[key - kFirstKey].pszName;
}

int CProfileAdaptor::AppTriggerKey2Json(int key) {
    CScopeLog trace("CProfileAdaptor::AppTriggerKey2Json");
    if (key < 0 || key >= kTriggerKeyCount) return kNoCode;
    return kFirstTriggerCode + key;
}

int CProfileAdaptor::Json2AppTriggerKey(int code) {
    CScopeLog trace("CProfileAdaptor::Json2AppTriggerKey");
    if (code < kFirstTriggerCode || code >= kFirstTriggerCode + kTriggerKeyCount) return -1;
    return code - kFirstTriggerCode;
}

std::string CProfileAdaptor::Translate2JsonTriggerKeyName(int key) {
    CScopeLog trace("CProfileAdaptor::Translate2JsonTriggerKeyName");
    if (key < 0 || key >= kTriggerKeyCount) return "NULL";
    return "M" + std::to_string(key + 1);
}

unsigned char CProfileAdaptor::AppTriggerMode2Json(int mode) {
    CScopeLog trace("CProfileAdaptor::AppTriggerMode2Json");
    if (mode < 0 || mode >= int(std::size(kModeSwap))) return 0;
    return kModeSwap[mode];
}

int CProfileAdaptor::Json2AppTriggerMode(unsigned char value) {
    CScopeLog trace("CProfileAdaptor::Json2AppTriggerMode");
    if (value >= std::size(kModeSwap)) return 0;
    return kModeSwap[value];
}
