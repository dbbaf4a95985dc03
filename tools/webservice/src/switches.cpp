#include "webservice/switches.h"

#include <charconv>
#include <limits>

namespace webservice {

namespace {

template <class T> bool ParseNumber(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

} // namespace

std::optional<Fault> ParseFaultList(std::string_view list, std::string* error) {
    auto fail = [&](std::string reason) -> std::optional<Fault> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    Fault fault;
    bool any = false;
    while (!list.empty()) {
        size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        if (item.empty()) continue;
        size_t eq = item.find('=');
        std::string_view name = item.substr(0, eq);
        std::string_view value = eq == std::string_view::npos ? std::string_view() : item.substr(eq + 1);
        bool has_value = eq != std::string_view::npos;
        auto flag = [&](bool& target) {
            if (has_value) return false;
            target = true;
            return true;
        };
        bool ok = true;
        if (name == "code") {
            ok = has_value && ParseNumber(value, fault.code) && fault.code != 0;
        } else if (name == "msg") {
            ok = has_value;
            fault.msg = std::string(value);
        } else if (name == "null-data") {
            ok = flag(fault.null_data);
        } else if (name == "wrong-types") {
            ok = flag(fault.wrong_types);
        } else if (name == "non-json") {
            ok = flag(fault.non_json);
        } else if (name == "http500") {
            ok = flag(fault.http_500);
        } else if (name == "empty-body") {
            ok = flag(fault.empty_body);
        } else if (name == "no-content-md5") {
            ok = flag(fault.no_content_md5);
        } else if (name == "wrong-content-md5") {
            ok = flag(fault.wrong_content_md5);
        } else if (name == "delay") {
            long long ms = 0;
            ok = has_value && ParseNumber(value, ms) && ms >= 0;
            fault.delay = std::chrono::milliseconds(ms);
        } else if (name == "overlong") {
            ok = has_value && ParseNumber(value, fault.overlong) && fault.overlong <= (64u << 20);
        } else if (name == "times") {
            ok = has_value && ParseNumber(value, fault.times) && fault.times > 0;
        } else {
            return fail("unknown switch '" + std::string(name) + "'");
        }
        if (!ok) return fail("bad switch '" + std::string(item) + "'");
        any = true;
    }
    if (!any) return fail("empty switch");
    return fault;
}

void Switches::Set(const std::string& path, Fault fault) {
    std::lock_guard lock(m_mutex);
    m_faults[path] = std::move(fault);
}

void Switches::Clear(const std::string& path) {
    std::lock_guard lock(m_mutex);
    m_faults.erase(path);
}

void Switches::ClearAll() {
    std::lock_guard lock(m_mutex);
    m_faults.clear();
}

std::map<std::string, Fault> Switches::List() const {
    std::lock_guard lock(m_mutex);
    return m_faults;
}

std::optional<Fault> Switches::Take(const std::string& path) {
    std::lock_guard lock(m_mutex);
    auto found = m_faults.find(path);
    if (found == m_faults.end()) {
        size_t best = 0;
        for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
            const std::string& key = it->first;
            if (key.empty() || key.back() != '*') continue;
            size_t prefix = key.size() - 1;
            if (prefix >= best && path.compare(0, prefix, key, 0, prefix) == 0) {
                best = prefix;
                found = it;
            }
        }
    }
    if (found == m_faults.end()) return std::nullopt;
    Fault fault = found->second;
    if (found->second.times > 0 && --found->second.times == 0) m_faults.erase(found);
    return fault;
}

void Switches::SetLargeIds(bool on) {
    std::lock_guard lock(m_mutex);
    m_largeIds = on;
}

bool Switches::LargeIds() const {
    std::lock_guard lock(m_mutex);
    return m_largeIds;
}

bool Switches::Delay(std::chrono::milliseconds delay) {
    std::unique_lock lock(m_mutex);
    return !m_wake.wait_for(lock, delay, [this] { return m_interrupted; });
}

void Switches::Interrupt() {
    {
        std::lock_guard lock(m_mutex);
        m_interrupted = true;
    }
    m_wake.notify_all();
}

} // namespace webservice
