/*
 * Covers the pieces that decide who may reach the remote server. AllowList parses networks and
 * tests peers against them. rigkey keeps only a salted PBKDF2 hash of the client key. RemoteAccess
 * reads ALLOW and the stored key from the settings file, and exposureWarning sums up who can
 * connect. RefusalLog limits how often a refused address is logged.
 */
#include "remote/AllowList.h"
#include "remote/RefusalLog.h"
#include "remote/RemoteAccess.h"
#include "remote/RigKey.h"
#include "settings/SettingsFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qlm::remote {
namespace {

TEST(AllowListTest, AdmitsTheNetworksItNamesInBothFamilies) {
    std::string problem;
    // Commas, spaces or both separate entries, and IPv4 and IPv6 entries may be mixed.
    const auto list = AllowList::parse("192.168.1.0/24, 10.0.0.7 fd00::/8,::1", problem);
    ASSERT_TRUE(list) << problem;
    // An IPv4-mapped IPv6 peer is matched as its IPv4 address, and text that is not an address is
    // never admitted.
    const std::vector<std::pair<std::string, bool>> peers = {
        {"192.168.1.1", true},
        {"192.168.1.255", true},
        {"192.168.2.1", false},
        {"::ffff:192.168.1.9", true},
        {"10.0.0.7", true},
        {"10.0.0.8", false},
        {"fd12::1", true},
        {"fe80::1%eth0", false},
        {"::1", true},
        {"127.0.0.1", false},
        {"not an address", false},
        {"", false},
    };
    for (const auto& [peer, admitted] : peers)
        EXPECT_EQ(list->admits(peer), admitted) << peer;
    EXPECT_TRUE(list->beyondLoopback());
    // A bare host is shown with a full-length prefix: /32 for IPv4, /128 for IPv6.
    EXPECT_EQ(list->text(), "192.168.1.0/24, 10.0.0.7/32, fd00::/8, ::1/128");

    const AllowList loopback = AllowList::loopback();
    for (const char* peer : {"127.0.0.1", "127.0.0.2", "::1", "::ffff:127.0.0.1"})
        EXPECT_TRUE(loopback.admits(peer)) << peer;
    for (const char* peer : {"192.168.1.1", "::2", "0.0.0.0"})
        EXPECT_FALSE(loopback.admits(peer)) << peer;
    EXPECT_FALSE(loopback.beyondLoopback());
    EXPECT_FALSE(AllowList::parse("127.0.0.1/32", problem)->beyondLoopback());
    EXPECT_TRUE(AllowList::parse("127.0.0.0/7", problem)->beyondLoopback());
    EXPECT_TRUE(AllowList::parse("0.0.0.0/0", problem)->admits("203.0.113.5"));

    for (const char* wrong :
         {"192.168.1.0/33", "fd00::/129", "192.168.1", "host.example", "10.0.0.1/", "::1/x"}) {
        EXPECT_FALSE(AllowList::parse(wrong, problem)) << wrong;
        EXPECT_FALSE(problem.empty());
    }
}

TEST(RigKeyTest, StoresOnlyASaltedHashOfTheKeyAndMatchesItExactly) {
    // The key Hamlib's clients send for "secret": its MD5 in hex.
    EXPECT_EQ(rigkey::keyOf("secret"), "5eb65d433a752f20d1da4eb86c784c8a");
    const auto stored = rigkey::store(rigkey::keyOf("secret"));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->starts_with("pbkdf2-sha256$"));
    EXPECT_EQ(stored->find("5ebe2294"), std::string::npos);
    // store draws a new salt on each call, so the same key never stores twice alike.
    EXPECT_NE(rigkey::store(rigkey::keyOf("secret")), stored) << "a fresh salt each time";
    EXPECT_TRUE(rigkey::matches(*stored, "5eb65d433a752f20d1da4eb86c784c8a"));
    for (const char* wrong :
         {"5e9902a7e619761b439ab0aa8576861", "5eb65d433a752f20d1da4eb86c784c8a ", "secret", ""})
        EXPECT_FALSE(rigkey::matches(*stored, wrong)) << wrong;
    // A stored string that is empty, names another scheme, or has a zero, non-numeric or non-hex
    // field matches no key.
    for (const char* bad :
         {"", "pbkdf2-sha256$0$00$00",
          "md5$1$00$"
          "00",
          "pbkdf2-sha256$x$00$00",
          "pbkdf2-sha256$1000$zz$0000000000000000000000000000000000000000000000000000000000000000"})
        EXPECT_FALSE(rigkey::matches(bad, "5eb65d433a752f20d1da4eb86c784c8a")) << bad;
}

TEST(RemoteAccessTest, ReadsAllowAndTheKeyAndSaysWhoCanReachTheServer) {
    test::TempDir dir;
    SettingsFile settings(dir.file("QLM4.INI"));
    std::string problem;
    // With no REMOTE section there is no key and ALLOW falls back to loopback only.
    auto access = RemoteAccess::read(settings, problem);
    ASSERT_TRUE(access);
    EXPECT_TRUE(access->storedKey.empty());
    EXPECT_FALSE(access->allow.beyondLoopback());
    EXPECT_EQ(exposureWarning("127.0.0.1", *access), "");
    // Binding to a wildcard address while ALLOW is loopback only draws a warning that the listener
    // is wider than ALLOW.
    EXPECT_EQ(exposureWarning("0.0.0.0", *access),
              "it listens beyond this machine, but ALLOW admits only 127.0.0.0/8, ::1/128");

    // Text after the semicolon is dropped from the ALLOW value.
    ASSERT_TRUE(settings.WriteSetting("REMOTE", "ALLOW", "192.168.1.0/24 ; the shack"));
    access = RemoteAccess::read(settings, problem);
    ASSERT_TRUE(access) << problem;
    EXPECT_EQ(exposureWarning("::", *access),
              "anyone at 192.168.1.0/24 can tune the radio: no password is set");
    ASSERT_TRUE(storePassword(settings, "secret", problem)) << problem;
    access = RemoteAccess::read(settings, problem);
    EXPECT_TRUE(rigkey::matches(access->storedKey, rigkey::keyOf("secret")));
    // Binding to a specific non-loopback address is also exposed, but a stored password changes
    // the warning to a notice about login.
    EXPECT_EQ(exposureWarning("192.168.1.20", *access),
              "clients at 192.168.1.0/24 can connect and log in with the password");
    ASSERT_TRUE(storePassword(settings, "", problem));
    EXPECT_TRUE(RemoteAccess::read(settings, problem)->storedKey.empty())
        << "an empty password removes the login";

    ASSERT_TRUE(settings.WriteSetting("REMOTE", "ALLOW", "192.168.1.0/24, everyone"));
    // One bad entry fails the whole read, and the reason quotes that entry.
    EXPECT_FALSE(RemoteAccess::read(settings, problem));
    EXPECT_NE(problem.find("'everyone'"), std::string::npos) << problem;
}

TEST(RefusalLogTest, LogsEachAddressOnceAMinute) {
    RefusalLog log;
    EXPECT_TRUE(log.shouldLog("192.0.2.1", 0));
    // An address is quiet for 60,000 ms after it is logged: 59,999 ms later it is still quiet, and
    // at 60,000 it logs again.
    EXPECT_FALSE(log.shouldLog("192.0.2.1", 59'999));
    EXPECT_TRUE(log.shouldLog("192.0.2.2", 1));
    EXPECT_TRUE(log.shouldLog("192.0.2.1", 60'000));
    // Many addresses at once: bounded, and quiet for the rest of the minute once full.
    int logged = 0;
    // The table holds at most kMaxAddresses entries. Once it is full, new addresses are not logged
    // until their minute has passed.
    for (int i = 0; i < 5000; ++i)
        logged += log.shouldLog("2001:db8::" + std::to_string(i), 70'000);
    EXPECT_LE(logged, static_cast<int>(RefusalLog::kMaxAddresses));
    EXPECT_TRUE(log.shouldLog("2001:db8::ffff", 200'000)) << "a minute on, there is room again";
}

} // namespace
} // namespace qlm::remote
