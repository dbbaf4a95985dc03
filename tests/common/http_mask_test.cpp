// Secrets in what the HTTP transfers log: bodies, replies, URLs and header lines.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "HttpSettings.h"

namespace {

struct MaskCase {
    const char* name;
    std::string text;
    std::string logged;
};

TEST(MaskSecrets, ValuesOfSecretMembersAndParametersAreMasked) {
    const std::vector<MaskCase> cases = {
        {"password member of a login body", R"({"email":"a@b.c","userPass":"hunter2","phoneModel":"PC"})",
         R"({"email":"a@b.c","userPass":"***","phoneModel":"PC"})"},
        {"check code with blanks around the colon, the envelope's code kept",
         R"({"checkCode" : "482913", "code":0})", R"({"checkCode" : "***", "code":0})"},
        {"token inside a nested object", R"({"code":0,"data":{"token":"abc.def","id":5}})",
         R"({"code":0,"data":{"token":"***","id":5}})"},
        {"numbers and objects as values", R"({"password":12345,"accessToken":{"v":"x","n":[1,2]},"n":1})",
         R"({"password":"***","accessToken":"***","n":1})"},
        {"escaped quote inside the secret", R"({"user_pass":"a\"b:c","k":"v"})",
         R"({"user_pass":"***","k":"v"})"},
        {"form parameters", "email=a%40b&userPass=s3cret&checkcode=1234&x=1",
         "email=a%40b&userPass=***&checkcode=***&x=1"},
        {"query of a URL", "https://files.example/dl?token=abc123&id=2",
         "https://files.example/dl?token=***&id=2"},
        {"authorization header line", "Authorization: Bearer eyJhbGci", "Authorization: ***"},
        {"content type header unchanged", "Content-Type:application/json", "Content-Type:application/json"},
        {"the word in a value or in prose unchanged", R"({"msg":"password wrong, token expired"})",
         R"({"msg":"password wrong, token expired"})"},
        {"a reply cut inside the secret", R"({"userPass":"abc)", R"({"userPass":"***")"},
        {"empty text", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common_http::MaskSecrets(c.text), c.logged) << c.name;
}

} // namespace
