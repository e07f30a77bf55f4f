#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "jade/comparison.h"
#include "runtime/errors.h"

namespace {

using jade::Box;
using jade::Inputs;

const char* boxName(Box box) {
    switch (box) {
    case Box::Edit41:
        return "Edit41";
    case Box::Edit53:
        return "Edit53";
    case Box::Edit45:
        return "Edit45";
    case Box::Edit46:
        return "Edit46";
    case Box::Edit47:
        return "Edit47";
    case Box::Edit48:
        return "Edit48";
    case Box::Edit49:
        return "Edit49";
    case Box::Edit50:
        return "Edit50";
    }
    return "?";
}

using Writes = std::vector<std::pair<std::string, std::string>>;

// The page's default texts: rating 9.1, 42 gold 0 silver a hand, 100 hands, 52 bricks per 100 yuan.
Inputs defaults() { return {"9.1", "42", "0", "100", "52"}; }

Inputs defaultsWith(std::string Inputs::*box, std::string text) {
    Inputs inputs = defaults();
    inputs.*box = std::move(text);
    return inputs;
}

// Runs the comparison and keeps every write in its order; on an error the writes made so far stay.
struct Comparison {
    Writes writes;
    std::string result;
    std::string error;

    explicit Comparison(const Inputs& inputs) {
        try {
            result = jade::compare(inputs, [this](Box box, const std::string& text) {
                writes.emplace_back(boxName(box), text);
            });
        } catch (const runtime::Error& e) {
            error = e.what();
        }
    }

    std::string line(int index) const {
        std::size_t start = 0;
        for (int i = 0; i < index; ++i)
            start = result.find('\n', start) + 1;
        return result.substr(start, result.find('\n', start) - start);
    }
};

TEST(JadeComparison, WorkedExampleWithTheDefaultTexts) {
    const Comparison run(defaults());
    ASSERT_EQ(run.error, "");
    EXPECT_EQ(run.result,
              "直接充值：100(手)仙玉\n"
              "需要花费：91(元)\n"
              "除手续费后,可兑换游戏币为：41(砖)16(金)0(银)\n"
              "91(元)直接购买游戏币所得：47(砖)32(金)\n"
              "\n"
              "怎么划算自己比较吧!\n"
              "理财基金后续版本提供>>>>单击复制分享<<<<");
    const Writes expected = {{"Edit45", "42.00"}, {"Edit46", "91"}, {"Edit47", "4116"},
                             {"Edit48", "41"},    {"Edit49", "16"}, {"Edit50", "0"}};
    EXPECT_EQ(run.writes, expected);
}

struct FigureRow {
    const char* name;
    Inputs inputs;
    const char* price;  // Edit45
    const char* cost;   // Edit46
    const char* total;  // Edit47
    const char* line3;  // the top-up's game money
    const char* line4;  // the same yuan spent directly
};

TEST(JadeComparison, FiguresAreExactDecimalsTruncatedTowardZero) {
    const char* defaultLine3 = "除手续费后,可兑换游戏币为：41(砖)16(金)0(银)";
    const std::vector<FigureRow> rows = {
        {"silver 5 joins as 42.05", defaultsWith(&Inputs::silver, "5"), "42.05", "91", "4120.9",
         "除手续费后,可兑换游戏币为：41(砖)20(金)90(银)", "91(元)直接购买游戏币所得：47(砖)32(金)"},
        {"gold 0 silver 5",
         {"9.1", "0", "5", "100", "52"},
         "0.05",
         "91",
         "4.9",
         "除手续费后,可兑换游戏币为：0(砖)4(金)90(银)",
         "91(元)直接购买游戏币所得：47(砖)32(金)"},
        {"a three-character silver joins behind a plain point", defaultsWith(&Inputs::silver, "150"),
         "42.150", "91", "4130.7", "除手续费后,可兑换游戏币为：41(砖)30(金)70(银)",
         "91(元)直接购买游戏币所得：47(砖)32(金)"},
        {"50 hands", defaultsWith(&Inputs::hands, "50"), "42.00", "45.5", "2058",
         "除手续费后,可兑换游戏币为：20(砖)58(金)0(银)", "45.5(元)直接购买游戏币所得：23(砖)66(金)"},
        {"49 hands lose the fee's fraction of a hand", defaultsWith(&Inputs::hands, "49"), "42.00", "44.59",
         "2016", "除手续费后,可兑换游戏币为：20(砖)16(金)0(银)", "44.59(元)直接购买游戏币所得：23(砖)18(金)"},
        {"1 hand keeps nothing after the fee", defaultsWith(&Inputs::hands, "1"), "42.00", "0.91", "0",
         "除手续费后,可兑换游戏币为：0(砖)0(金)0(银)", "0.91(元)直接购买游戏币所得：0(砖)47(金)"},
        {"10 hands at 100 bricks per 100 yuan",
         {"9.1", "42", "0", "10", "100"},
         "42.00",
         "9.1",
         "378",
         "除手续费后,可兑换游戏币为：3(砖)78(金)0(银)",
         "9.1(元)直接购买游戏币所得：9(砖)10(金)"},
        {"rating 10 costs the list price", defaultsWith(&Inputs::rating, "10"), "42.00", "100", "4116",
         defaultLine3, "100(元)直接购买游戏币所得：52(砖)0(金)"},
        {"0 hands", defaultsWith(&Inputs::hands, "0"), "42.00", "0", "0",
         "除手续费后,可兑换游戏币为：0(砖)0(金)0(银)", "0(元)直接购买游戏币所得：0(砖)0(金)"},
        {"negative hands truncate toward zero", defaultsWith(&Inputs::hands, "-5"), "42.00", "-4.55", "-168",
         "除手续费后,可兑换游戏币为：-1(砖)-68(金)0(银)", "-4.55(元)直接购买游戏币所得：-2(砖)-36(金)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Comparison run(row.inputs);
        ASSERT_EQ(run.error, "");
        ASSERT_EQ(run.writes.size(), 6u);
        EXPECT_EQ(run.writes[0].second, row.price);
        EXPECT_EQ(run.writes[1].second, row.cost);
        EXPECT_EQ(run.writes[2].second, row.total);
        EXPECT_EQ(run.line(0), "直接充值：" + row.inputs.hands + "(手)仙玉");
        EXPECT_EQ(run.line(1), std::string("需要花费：") + row.cost + "(元)");
        EXPECT_EQ(run.line(2), row.line3);
        EXPECT_EQ(run.line(3), row.line4);
    }
}

TEST(JadeComparison, EmptyRatingOrDirectRateIsWrittenAndReadAsZero) {
    const Comparison noRating(defaultsWith(&Inputs::rating, ""));
    ASSERT_EQ(noRating.error, "");
    EXPECT_EQ(noRating.writes.front(), (std::pair<std::string, std::string>{"Edit41", "0"}));
    EXPECT_EQ(noRating.line(1), "需要花费：0(元)");
    EXPECT_EQ(noRating.line(3), "0(元)直接购买游戏币所得：0(砖)0(金)");

    const Comparison noDirectRate(defaultsWith(&Inputs::bricksPer100Yuan, ""));
    ASSERT_EQ(noDirectRate.error, "");
    EXPECT_EQ(noDirectRate.writes.front(), (std::pair<std::string, std::string>{"Edit53", "0"}));
    EXPECT_EQ(noDirectRate.line(3), "91(元)直接购买游戏币所得：0(砖)0(金)");

    const Comparison neither({"", "42", "0", "100", ""});
    ASSERT_GE(neither.writes.size(), 3u);
    EXPECT_EQ(neither.writes[0].first, "Edit41");
    EXPECT_EQ(neither.writes[1].first, "Edit53");
    EXPECT_EQ(neither.writes[2].first, "Edit45");
}

struct ErrorRow {
    const char* name;
    Inputs inputs;
    const char* message;
    std::vector<const char*> written;  // the boxes written before the error, in order
};

TEST(JadeComparison, StopsAtTheFailingStepKeepingEarlierWrites) {
    const std::string invalidOperation = "Invalid floating point operation";
    const std::vector<ErrorRow> rows = {
        {"the rating converts first",
         {"x", "4.5", "0", "100", "52"},
         "'x' is not a valid floating point value",
         {"Edit45"}},
        {"a pasted gold 4.5 joins into 4.5.00",
         defaultsWith(&Inputs::gold, "4.5"),
         "'4.5.00' is not a valid floating point value",
         {"Edit45"}},
        {"the gold box converts before the silver box",
         {"9.1", "4a", "x", "100", "52"},
         "'4a' is not a valid floating point value",
         {"Edit45"}},
        {"the hands box converts before the price text",
         {"9.1", "4.5", "0", "x", "52"},
         "'x' is not a valid floating point value",
         {"Edit45"}},
        {"the direct rate converts after the top-up figures",
         defaultsWith(&Inputs::bricksPer100Yuan, "5,2"),
         "'5,2' is not a valid floating point value",
         {"Edit45", "Edit46", "Edit47", "Edit48", "Edit49", "Edit50"}},
        {"net hands beyond 64 bits",
         defaultsWith(&Inputs::hands, "1e19"),
         invalidOperation.c_str(),
         {"Edit45", "Edit46"}},
        {"bricks of the total beyond 64 bits",
         defaultsWith(&Inputs::gold, "1000000000000000000000"),
         invalidOperation.c_str(),
         {"Edit45", "Edit46", "Edit47"}},
        {"the whole gold of the total beyond 64 bits while its bricks fit",
         defaultsWith(&Inputs::gold, "100000000000000000"),
         invalidOperation.c_str(),
         {"Edit45", "Edit46", "Edit47", "Edit48", "Edit49"}},
        {"direct bricks beyond 64 bits",
         defaultsWith(&Inputs::rating, "1e30"),
         invalidOperation.c_str(),
         {"Edit45", "Edit46", "Edit47", "Edit48", "Edit49", "Edit50"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Comparison run(row.inputs);
        EXPECT_EQ(run.error, row.message);
        EXPECT_EQ(run.result, "");
        std::vector<std::string> written;
        for (const auto& write : run.writes)
            written.push_back(write.first);
        EXPECT_EQ(written, std::vector<std::string>(row.written.begin(), row.written.end()));
    }
}

TEST(JadeComparison, HugeButInRangeFiguresStayExact) {
    // The largest net hands that fit 64 bits, at one silver a hand: binary floating point would lose the
    // silver and the direct gold here.
    const Comparison run({"10", "0", "01", "9411604119239567150", "50.01"});
    ASSERT_EQ(run.error, "");
    EXPECT_EQ(run.writes[1].second, "9.41160411923957E18");  // the boxes show 15 digits
    EXPECT_EQ(run.line(2), "除手续费后,可兑换游戏币为：922337203685477(砖)58(金)7(银)");
    EXPECT_EQ(run.line(3), "9.41160411923957E18(元)直接购买游戏币所得：4.70674322003171E18(砖)71(金)");
}

TEST(JadeNormalise, WritesTheNumberBackInGeneralFormat) {
    const std::vector<std::tuple<const char*, jade::Sign, const char*>> rows = {
        {"05", jade::Sign::Drop, "5"},    {"1.50", jade::Sign::Keep, "1.5"}, {"-3", jade::Sign::Drop, "3"},
        {"-3", jade::Sign::Keep, "-3"},   {"-0", jade::Sign::Keep, "0"},     {"0", jade::Sign::Drop, "0"},
        {"4.5", jade::Sign::Drop, "4.5"}, {"1e2", jade::Sign::Keep, "100"},  {" 7 ", jade::Sign::Keep, "7"},
        {".", jade::Sign::Keep, "0"},     {"-.5", jade::Sign::Drop, "0.5"},
    };
    for (const auto& [text, sign, normal] : rows)
        EXPECT_EQ(jade::normalisedText(text, sign), normal) << text;
    for (const char* bad : {"", "4a", "--3", "1,5"}) {
        try {
            jade::normalisedText(bad, jade::Sign::Keep);
            ADD_FAILURE() << "no error for '" << bad << "'";
        } catch (const runtime::Error& e) {
            EXPECT_EQ(e.what(), "'" + std::string(bad) + "' is not a valid floating point value");
        }
    }
}

TEST(JadePriceText, JoinsGoldAndSilverByTheSilverTextsLength) {
    EXPECT_EQ(jade::priceText("42", "0"), "42.00");
    EXPECT_EQ(jade::priceText("42", "5"), "42.05");
    EXPECT_EQ(jade::priceText("42", "50"), "42.50");
    EXPECT_EQ(jade::priceText("42", "150"), "42.150");
    EXPECT_EQ(jade::priceText("4.5", "0"), "4.5.00");
    // One character, whatever its size in UTF-8.
    EXPECT_EQ(jade::priceText("42", "５"), "42.0５");
}

}  // namespace
