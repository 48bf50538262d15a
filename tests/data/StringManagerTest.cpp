#include "CaseName.h"
#include "data/StringManager.h"

#include "engine/core/Random.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <regex>
#include <set>

using namespace bf;

namespace {

using Lines = std::vector<std::string>;

TEST(StringManager, RandomStringsUseTheWholeAlphabet) {
    EXPECT_EQ(StringManager::getRndomString(0), "");
    EXPECT_EQ(StringManager::getRndomString(-3), "");
    Random::InitState(7);
    std::string text = StringManager::getRndomString(5000);
    EXPECT_EQ(text.size(), 5000u);
    std::set<char> seen(text.begin(), text.end());
    EXPECT_EQ(seen.size(), 62u);
    for (char c : seen)
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
}

TEST(StringManager, DatesAndTheAccountIdentifier) {
    EXPECT_TRUE(std::regex_match(StringManager::getDateString(), std::regex("20[0-9]{2}[01][0-9][0-3][0-9][0-2][0-9][0-5][0-9][0-6][0-9]")));
    EXPECT_TRUE(std::regex_match(StringManager::getDateDayString(), std::regex("20[0-9]{2}[01][0-9][0-3][0-9]")));
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(std::regex_match(StringManager::getAccountID(), std::regex("[0-9]{14}[0-9a-zA-Z]{16}")));
}

struct NumberCase {
    double number;
    const char* text;
};

void PrintTo(const NumberCase& c, std::ostream* out) { *out << c.number << " -> " << c.text; }

class NumberTable : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTable, ShortText) { EXPECT_EQ(StringManager::GetNumberString(GetParam().number), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Cases, NumberTable, ::testing::Values(
    NumberCase{999, "999"}, NumberCase{999.6, "1000"}, NumberCase{0.5, "1"}, NumberCase{-2.5, "-3"},
    NumberCase{-0.4, "0"}, NumberCase{-1234567, "-1234567"}, NumberCase{1000, "1.00k"}, NumberCase{1500, "1.50k"},
    NumberCase{1125, "1.13k"}, NumberCase{99999, "100.00k"}, NumberCase{250000, "250.0k"},
    NumberCase{2500000, "2.50m"}, NumberCase{123456789, "123.5m"}, NumberCase{3000000000.0, "3.0b"},
    NumberCase{4.25e12, "4.3a"}, NumberCase{1e15, "1E+15"}, NumberCase{1.5e17, "1.5E+17"},
    NumberCase{std::numeric_limits<double>::quiet_NaN(), "NaN"},
    NumberCase{std::numeric_limits<double>::infinity(), "Infinity"},
    NumberCase{-std::numeric_limits<double>::infinity(), "-Infinity"},
    NumberCase{-std::numeric_limits<double>::quiet_NaN(), "NaN"}),
    [](const auto& testCase) {
        double n = testCase.param.number;
        return std::isnan(n) ? std::string(std::signbit(n) ? "minusNaN" : "NaN") : test::CaseName(fmt::format("{}", n));
    });

TEST(StringManager, NumberTextIgnoresTheProcessLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = previous ? previous : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no German locale here";
    EXPECT_EQ(StringManager::GetNumberString(1500), "1.50k");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

struct BigCase {
    std::string digits;
    std::string text;
};

void PrintTo(const BigCase& c, std::ostream* out) { *out << c.digits.size() << " digits -> " << c.text; }

class BigNumberTable : public ::testing::TestWithParam<BigCase> {};

TEST_P(BigNumberTable, ShortText) { EXPECT_EQ(StringManager::GetBigNumberString(GetParam().digits), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Cases, BigNumberTable, ::testing::Values(
    BigCase{"", ""}, BigCase{"999", "999"}, BigCase{"1234", "1.23K"}, BigCase{"12345", "12.3K"},
    BigCase{"123456", "123K"}, BigCase{"1234567", "1.23M"}, BigCase{"1999999999999", "1.99T"},
    BigCase{"1" + std::string(15, '0'), "1.00aa"}, BigCase{"987" + std::string(90, '0'), "987zz"},
    BigCase{std::string(94, '9'), "Infinity"}),
    [](const auto& testCase) { return test::CaseName(testCase.param.text); });

TEST(StringManager, UnitListHasThirtyOneEntries) {
    ASSERT_EQ(StringManager::mBigNumberUnit.size(), 31u);
    EXPECT_EQ(StringManager::mBigNumberUnit[0], "");
    EXPECT_EQ(StringManager::mBigNumberUnit[4], "T");
    EXPECT_EQ(StringManager::mBigNumberUnit[5], "aa");
    EXPECT_EQ(StringManager::mBigNumberUnit[30], "zz");
}

struct CsvCase {
    std::string line;
    Lines fields;
};

void PrintTo(const CsvCase& c, std::ostream* out) { *out << "'" << c.line << "'"; }

class CsvTable : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvTable, Fields) { EXPECT_EQ(StringManager::getCSVLineArray(GetParam().line), GetParam().fields); }

INSTANTIATE_TEST_SUITE_P(Cases, CsvTable, ::testing::Values(
    CsvCase{"a,\"b,c\",d", {"a", "b,c", "d"}},
    CsvCase{"a,,b", {"a", "", "b"}},
    CsvCase{"", {""}},
    CsvCase{"a,", {"a", ""}},
    CsvCase{"\"x\",y,\"z\",w", {"x,y,z", "w"}}, // a field quoted whole still opens a join
    CsvCase{"a,\"b,c", {"a"}},                  // never closed: dropped
    CsvCase{"\"p\"\"q,r\"", {"pq,r"}}),         // doubled quotes are no escape
    [](const auto& testCase) { return test::CaseName(testCase.param.line); });

TEST(StringManager, LinesKeepCarriageReturnsAndTheLastEmptyEntry) {
    EXPECT_EQ(StringManager::getAllLine("a\r\nb\r\nc"), (Lines{"a\r", "b\r", "c"}));
    EXPECT_EQ(StringManager::getAllLine("a\n\nb\n"), (Lines{"a", "", "b", ""}));
    EXPECT_EQ(StringManager::getAllLine(""), (Lines{""}));
}

TEST(StringManager, RegexSplitIgnoresCaseAndKeepsGroups) {
    EXPECT_EQ(StringManager::getSplitString("oneXtwoxthree", "x"), (Lines{"one", "two", "three"}));
    EXPECT_EQ(StringManager::getSplitString("1a2B3", "(a|b)"), (Lines{"1", "a", "2", "B", "3"}));
    EXPECT_EQ(StringManager::getSplitString("none", ","), (Lines{"none"}));
    EXPECT_EQ(StringManager::getSplitString(",a,", ","), (Lines{"", "a", ""}));
    EXPECT_THROW(StringManager::getSplitString("x", "("), std::regex_error);
}

} // namespace
