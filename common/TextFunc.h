#pragma once
// The text algorithms behind CStaticPubFunc's narrow and wide forms.
#include <algorithm>
#include <string>
#include <vector>

namespace common_text {

template <typename S> S& Trim(S& s) {
    using C = typename S::value_type;
    if (s.empty()) return s;
    auto dropFront = [&](C c) { s.erase(0, std::min(s.find_first_not_of(c), s.size())); };
    auto dropBack = [&](C c) {
        size_t keep = s.find_last_not_of(c);
        s.erase(keep == S::npos ? 0 : keep + 1);
    };
    dropFront(C(' '));
    dropBack(C(' '));
    dropFront(C('\r'));
    dropFront(C('\n'));
    dropBack(C('\n'));
    dropBack(C('\r'));
    return s;
}

template <typename S> S& ReplaceAll(S& s, const S& from, const S& to) {
    if (from.empty()) return s;
    for (size_t at = s.find(from); at != S::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
    return s;
}

template <typename S> bool Split(const S& source, std::vector<S>& out, const S& delimiter) {
    out.clear();
    if (delimiter.empty()) {
        if (!source.empty()) out.push_back(source);
        return true;
    }
    size_t start = 0;
    for (;;) {
        size_t at = source.find(delimiter, start);
        S piece = source.substr(start, at == S::npos ? S::npos : at - start);
        if (!piece.empty()) out.push_back(piece);
        if (at == S::npos) return true;
        start = at + delimiter.size();
    }
}

template <typename S>
S Between(S source, const S& start, S* error, const S& end, const S& startMissing, const S& endMissing) {
    Trim(source);
    size_t from = source.find(start);
    if (from == S::npos) {
        if (error) *error = startMissing;
        return S();
    }
    from += start.size();
    size_t to = source.find(end, from);
    if (to == S::npos) {
        if (error) *error = endMissing;
        return source.substr(from);
    }
    return source.substr(from, to - from);
}

} // namespace common_text
