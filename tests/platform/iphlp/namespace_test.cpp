// The adapter functions over a real veth pair in a private network namespace: both ends' addresses
// are read back, the three ways of reading the first adapter agree, and loopback stays out.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int status = -1;
    std::string output;
};

Outcome Capture(const std::string& command) {
    Outcome run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char chunk[512];
    size_t got;
    while ((got = fread(chunk, 1, sizeof(chunk), pipe)) > 0)
        run.output.append(chunk, got);
    run.status = pclose(pipe);
    return run;
}

std::vector<std::vector<std::string>> Lines(const std::string& text, const std::string& kind) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::string> fields;
        std::string word;
        while (words >> word)
            fields.push_back(word);
        if (!fields.empty() && fields[0] == kind) lines.push_back(fields);
    }
    return lines;
}

} // namespace

TEST(NetworkNamespace, VethAddressesReadBackAlikeByEveryFunction) {
    // A user and network namespace of our own, with its own sysfs view so /sys/class/net matches it.
    const std::string script =
        "mount -t sysfs sysfs /sys && "
        "ip link add kv0 type veth peer name kv1 && "
        "ip link set kv0 address 02:4b:56:00:00:01 && ip link set kv1 address 02:4b:56:00:00:02 && "
        "ip link set kv0 up && ip link set kv1 up && echo namespace-ready && exec " ADAPTER_DUMP;
    Outcome run = Capture("unshare --user --map-root-user --net --mount sh -c '" + script + "' 2>&1");
    // The end-to-end tests need the same namespaces (iproute2 is in the install line), so their
    // absence is a failure of the machine's set-up, not a reason to pass.
    ASSERT_NE(run.output.find("namespace-ready"), std::string::npos)
        << "no unprivileged network namespace with veth: " << run.output;
    ASSERT_EQ(run.status, 0) << run.output;

    auto info = Lines(run.output, "info");
    auto addresses = Lines(run.output, "addresses");
    auto netbios = Lines(run.output, "netbios");
    ASSERT_EQ(info.size(), 2u) << run.output;
    std::set<std::string> seen;
    for (const auto& fields : info) {
        ASSERT_EQ(fields.size(), 4u);
        EXPECT_EQ(fields[2], "6") << "veth is an Ethernet-type adapter";
        seen.insert(fields[3]);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"024b56000001", "024b56000002"}));
    ASSERT_EQ(addresses.size(), 3u) << run.output;
    EXPECT_EQ(addresses[2][1], "lo");
    EXPECT_EQ(addresses[0][3], info[0][3]);
    ASSERT_EQ(netbios.size(), 1u) << run.output;
    EXPECT_EQ(netbios[0][1], info[0][3]) << "LANA 0 is the first adapter";
}
