/*
 * Pins down the text form of an encrypted save: padded 8-byte cipher blocks written as Base64 on
 * one line. Round trips encrypt with one shared key and decrypt again, while a table feeds damaged
 * texts to Decrypt and compares the kind of error thrown. The last test trades files with the
 * openssl command in both directions, which catches an Encrypt and Decrypt that agree with each
 * other but not with the standard cipher.
 */
#include "TestSandbox.h"
#include "data/SaveCipher.h"
#include "data/SaveFileError.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace bf;

namespace {

constexpr const char* cKey = "Kq7rTm2W";

// Length of the bytes a padded Base64 text stands for.
size_t DecodedLength(const std::string& text) {
    // Four characters stand for three bytes and an '=' takes one away: the 12 characters of
    // "A9Hw1GYUnyo=" give 12 / 4 * 3 - 1 = 8. "==" is tested first because such a text also ends
    // with "=".
    size_t padding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
    return text.size() / 4 * 3 - padding;
}

TEST(SaveCipher, EmptyTextIsOneBlockOfPadding) {
    std::string text = SaveCipher::Encrypt("", cKey);
    EXPECT_EQ(text, "A9Hw1GYUnyo=");
    EXPECT_EQ(SaveCipher::Decrypt(text, cKey), "");
}

TEST(SaveCipher, CipherSizeIsTheNextWholeBlock) {
    for (size_t n : {1u, 7u, 8u, 9u, 15u, 16u, 100u}) {
        std::string plain(n, 'x');
        std::string text = SaveCipher::Encrypt(plain, cKey);
        // A full block still gets a block of padding after it: 7 characters give 8 bytes, 8 give
        // 16 and 100 give 104.
        EXPECT_EQ(DecodedLength(text), 8 * (n / 8 + 1)) << n;
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(SaveCipher::Decrypt(text, cKey), plain);
    }
}

TEST(SaveCipher, SkipsLineBreaksThatOtherToolsWrite) {
    std::string plain(100, 'y');
    std::string text = SaveCipher::Encrypt(plain, cKey);
    std::string wrapped = text.substr(0, 64) + "\n" + text.substr(64) + "\r\n";
    EXPECT_EQ(SaveCipher::Decrypt(wrapped, cKey), plain);
}

struct BadText {
    const char* name;
    std::string text;
    SaveFileError::Kind kind;
};

class BadTextTable : public ::testing::TestWithParam<BadText> {};

TEST_P(BadTextTable, FailsWithItsKind) {
    try {
        SaveCipher::Decrypt(GetParam().text, cKey);
        FAIL() << "no error";
    } catch (const SaveFileError& e) {
        EXPECT_EQ(e.kind(), GetParam().kind) << e.what();
        EXPECT_EQ(std::string(e.what()).find(cKey), std::string::npos);
    }
}

std::string Valid() { return SaveCipher::Encrypt("{\"mKey\": \"Account\"} and some more text", cKey); }
std::string Flipped() {
    std::string text = Valid();
    // The 38 plain characters pad to 40 bytes, whose Base64 ends in "==", so the third character
    // from the end is the last one that carries data. Choosing between 'A' and 'B' makes the text
    // differ whatever stood there.
    text[text.size() - 3] = text[text.size() - 3] == 'A' ? 'B' : 'A';
    return text;
}

// Format covers texts that are no acceptable Base64, Padding those that decode but do not decrypt
// to a padded text. "AAAAAAAA" is valid Base64 for 6 bytes, less than a block, and the empty text
// has no block to hold padding, so both count as Padding.
INSTANTIATE_TEST_SUITE_P(Cases, BadTextTable, ::testing::Values(
    BadText{"Truncated", Valid().substr(0, Valid().size() - 3), SaveFileError::Kind::Format},
    BadText{"NotBase64", "this is not base64!", SaveFileError::Kind::Format},
    BadText{"DataAfterPadding", "A9Hw1GYUnyo=AAAA", SaveFileError::Kind::Format},
    BadText{"NonAscii", "A9Hw1GYUny\xC3\xA9", SaveFileError::Kind::Format},
    BadText{"TooLarge", std::string(SaveCipher::cMaxTextSize + 4, 'A'), SaveFileError::Kind::Format},
    BadText{"Empty", "", SaveFileError::Kind::Padding},
    BadText{"NotWholeBlocks", "AAAAAAAA", SaveFileError::Kind::Padding},
    BadText{"DamagedLastBlock", Flipped(), SaveFileError::Kind::Padding}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(SaveCipher, WrongKeyIsAPaddingError) {
    std::string text = SaveCipher::Encrypt("{\"mKey\": \"Account\"}", cKey);
    EXPECT_THROW(SaveCipher::Decrypt(text, "Zz9yXw8V"), SavePaddingError);
}

TEST(SaveCipher, RejectsUnusableKeys) {
    EXPECT_THROW(SaveCipher::Encrypt("x", "short"), SaveKeyError);
    EXPECT_THROW(SaveCipher::Encrypt("x", "ninechars"), SaveKeyError);
    // Eight bytes long, so the length check lets it through; DES has a few degenerate keys like
    // this one, where encrypting twice gives back the plain text.
    EXPECT_THROW(SaveCipher::Encrypt("x", std::string("\x01\x01\x01\x01\x01\x01\x01\x01")), SaveKeyError);
}

// Files must interoperate with the usual command line tool, both ways.
TEST(SaveCipher, MatchesOpenssl) {
    if (std::system("openssl version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "openssl is not installed";
    auto folder = test::TestSandbox::Current().dataFolder() / "openssl";
    std::filesystem::create_directories(folder);
    std::string plain = "{\n    \"mKey\": \"Audio\",\n    \"mValue\": \"h\xC3\xA9\"\n}";
    std::ofstream(folder / "plain.txt", std::ios::binary) << plain;
    std::string hexKey = "4b713772546d3257"; // "Kq7rTm2W"
    // The same 8 bytes serve as key and IV. -K takes them raw, so no password derivation or salt
    // header comes in, and -A keeps the Base64 on one line. Naming the legacy provider stops the
    // default one from loading by itself, hence both.
    std::string common = " -des-cbc -provider legacy -provider default -K " + hexKey + " -iv " + hexKey + " -base64 -A ";
    std::string p = folder.string();
    int rc = std::system(("openssl enc -e" + common + "-in " + p + "/plain.txt -out " + p + "/ours.txt 2>/dev/null").c_str());
    if (rc != 0) {
        std::filesystem::remove_all(folder);
        GTEST_SKIP() << "this openssl has no DES";
    }
    std::ifstream theirs(folder / "ours.txt", std::ios::binary);
    std::string opensslText((std::istreambuf_iterator<char>(theirs)), {});
    while (!opensslText.empty() && (opensslText.back() == '\n' || opensslText.back() == '\r'))
        opensslText.pop_back();
    std::string ourText = SaveCipher::Encrypt(plain, cKey);
    EXPECT_EQ(ourText, opensslText);
    EXPECT_EQ(SaveCipher::Decrypt(opensslText, cKey), plain);

    // The temporary stream closes at the end of the statement, so the text is on disk before
    // openssl opens it.
    std::ofstream(folder / "cipher.txt", std::ios::binary) << ourText;
    ASSERT_EQ(std::system(("openssl enc -d" + common + "-in " + p + "/cipher.txt -out " + p + "/back.txt 2>/dev/null").c_str()), 0);
    std::ifstream back(folder / "back.txt", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(back)), {}), plain);
    std::filesystem::remove_all(folder);
}

} // namespace
