// The stall page's arithmetic, step by step on texts as the window runs it: the sale after tax, the
// purchase with its fee, and the resale profit.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/errors.h"
#include "trade/stall.h"

namespace trade {
// Failure messages name the boxes.
void PrintTo(Box box, std::ostream* out) {
    static const int numbers[] = {14, 15, 16, 17, 18, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33};
    *out << "Edit" << numbers[static_cast<int>(box)];
}
}  // namespace trade

namespace {

using trade::AmountTexts;
using trade::Box;

// Every box a row writes, in the order written.
using Writes = std::vector<std::pair<Box, std::string>>;

struct Recorder {
    Writes writes;
    trade::BoxWriter writer() {
        return [this](Box box, const std::string& text) { writes.emplace_back(box, text); };
    }
    // The last text written into the box ("" when it was not written).
    std::string last(Box box) const {
        std::string text;
        for (const auto& [written, value] : writes)
            if (written == box)
                text = value;
        return text;
    }
    AmountTexts figures(Box brick) const {
        const auto at = [brick](int offset) { return static_cast<Box>(static_cast<int>(brick) + offset); };
        return {last(at(0)), last(at(1)), last(at(2)), last(at(3))};
    }
};

// A row's results: its figures and the whole-copper side it stores.
struct RowResult {
    AmountTexts figures;
    std::string stored;
};

RowResult sell(const AmountTexts& price) {
    Recorder record;
    trade::sell(price, "0", record.writer());
    return {record.figures(Box::Edit14), record.last(Box::Edit32)};
}

RowResult buy(const AmountTexts& price) {
    Recorder record;
    trade::buy(price, "0", record.writer());
    return {record.figures(Box::Edit23), record.last(Box::Edit31)};
}

void expectError(const std::function<void()>& step, const std::string& message) {
    try {
        step();
        ADD_FAILURE() << "no error, expected: " << message;
    } catch (const runtime::Error& error) {
        EXPECT_EQ(error.what(), message);
    }
}

struct PriceRow {
    const char* name;
    AmountTexts price;
    AmountTexts figures;
    std::string stored;
};

TEST(StallPrice, NormalFormIsTheGeneralFormatOfTheAbsoluteValue) {
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"", "0"},
        {"0", "0"},
        {"05", "5"},
        {"00", "0"},
        {"-5", "5"},
        {"1e3", "1000"},
        {".5", "0.5"},
        {".", "0"},
        {"-0", "0"},
        {" 7 ", "7"},
        {"99", "99"},
        {"1234567890123456", "1.23456789012346E15"},
        {"999999999999999", "999999999999999"},
        {"1.23456789012346E157", "1.23456789012346E157"},
    };
    for (const auto& [text, normal] : rows) {
        SCOPED_TRACE(text);
        EXPECT_EQ(trade::normalisedPriceText(text), normal);
    }
}

TEST(StallPrice, TextThatIsNoNumberIsAConversionError) {
    for (const char* text : {"abc", "1,5", "0x10", "inf", "5-", "1e"}) {
        SCOPED_TRACE(text);
        expectError([&] { trade::normalisedPriceText(text); },
                    std::string("'") + text + "' is not a valid floating point value");
    }
}

TEST(StallPrice, ZeroAndOneCopperAreReadFromTheTextsAsTheyStand) {
    EXPECT_TRUE(trade::readsZero({"0", "0", "0", "0"}));
    EXPECT_FALSE(trade::readsZero({"0", "0", "0", "1"}));
    EXPECT_FALSE(trade::readsZero({"abc", "0", "0", "0"}));
    EXPECT_TRUE(trade::isOneCopperSale({"0", "0", "0", "1"}));
    EXPECT_FALSE(trade::isOneCopperSale({"0", "0", "1", "1"}));
    EXPECT_FALSE(trade::isOneCopperSale({"0", "0", "0", "1.5"}));
}

TEST(StallSale, ProceedsAreNinetyFivePercentTruncatedAtCopper) {
    const std::vector<PriceRow> rows = {
        {"one gold", {"0", "1", "0", "0"}, {"0", "0", "95", "0"}, "9500"},
        {"every figure, quarter copper dropped", {"2", "35", "60", "75"}, {"2", "23", "82", "71"}, "2238271"},
        {"one brick", {"1", "0", "0", "0"}, {"0", "95", "0", "0"}, "950000"},
        {"five brick", {"5", "0", "0", "0"}, {"4", "75", "0", "0"}, "4750000"},
        {"just below a brick", {"0", "99", "99", "99"}, {"0", "94", "99", "99"}, "949999"},
        {"one copper is sold untaxed", {"0", "0", "0", "1"}, {"0", "0", "0", "1"}, "1"},
        {"two copper", {"0", "0", "0", "2"}, {"0", "0", "0", "1"}, "1"},
        {"three copper", {"0", "0", "0", "3"}, {"0", "0", "0", "2"}, "2"},
        {"nineteen copper", {"0", "0", "0", "19"}, {"0", "0", "0", "18"}, "18"},
        {"twenty copper", {"0", "0", "0", "20"}, {"0", "0", "0", "19"}, "19"},
        {"twenty-one copper", {"0", "0", "0", "21"}, {"0", "0", "0", "19"}, "19"},
        {"ninety-nine copper", {"0", "0", "0", "99"}, {"0", "0", "0", "94"}, "94"},
        {"gold and silver", {"0", "17", "40", "0"}, {"0", "16", "53", "0"}, "165300"},
        {"bricks and gold", {"17", "40", "0", "0"}, {"16", "53", "0", "0"}, "16530000"},
        {"every figure below brick", {"0", "4", "37", "40"}, {"0", "4", "15", "53"}, "41553"},
        {"one copper with a silver is taxed", {"0", "0", "1", "1"}, {"0", "0", "0", "95"}, "95"},
        {"nothing", {"0", "0", "0", "0"}, {"0", "0", "0", "0"}, "0"},
        {"pasted fraction of a gold", {"0", "0.5", "0", "0"}, {"0", "0", "47", "50"}, "4750"},
        {"sixteen-digit brick count as the box shows it",
         {"1.23456789012346E15", "0", "0", "0"},
         {"1.17283949561729E15", "0", "0", "0"},
         "1.17283949561729E21"},
        // 19,000,000,000,019.95 copper has sixteen digits; its stored text rounds up to ...020.
        {"stored text rounds past nine million bricks",
         {"20000000", "0", "0", "21"},
         {"19000000", "0", "0", "20"},
         "19000000000020"},
        {"largest brick count whose proceeds fit",
         {"9.7E18", "0", "0", "0"},
         {"9.215E18", "0", "0", "0"},
         "9.215E24"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const RowResult result = sell(row.price);
        EXPECT_EQ(result.figures, row.figures);
        EXPECT_EQ(result.stored, row.stored);
    }
}

TEST(StallSale, TaxResultIsStoredExactly) {
    EXPECT_EQ(trade::afterStallTax({"2", "35", "60", "75"}), "2238271.25");
    EXPECT_EQ(trade::afterStallTax({"0", "99", "99", "99"}), "949999.05");
    EXPECT_EQ(trade::afterStallTax({"0", "0", "0", "0"}), "0");
    EXPECT_EQ(trade::afterStallTax({"20000000", "0", "0", "21"}), "19000000000020");
}

TEST(StallPurchase, CostIsOneHundredAndOnePercentWithTheMinimumFee) {
    const std::vector<PriceRow> rows = {
        {"one gold", {"0", "1", "0", "0"}, {"0", "1", "1", "0"}, "10100"},
        {"bricks and gold", {"1", "99", "0", "0"}, {"2", "0", "99", "0"}, "2009900"},
        {"six brick", {"6", "0", "0", "0"}, {"6", "6", "0", "0"}, "6060000"},
        {"fifty copper raised by one", {"0", "0", "0", "50"}, {"0", "0", "0", "51"}, "51"},
        {"one copper raised by one", {"0", "0", "0", "1"}, {"0", "0", "0", "2"}, "2"},
        {"ninety-nine copper raised without a carry", {"0", "0", "0", "99"}, {"0", "0", "0", "100"}, "100"},
        {"a silver box other than 0 takes no minimum fee", {"0", "0", "1", "0"}, {"0", "0", "1", "1"}, "101"},
        {"silver and copper", {"0", "0", "1", "99"}, {"0", "0", "2", "0"}, "200"},
        {"a gold box other than 0 takes no minimum fee",
         {"0", "1", "0", "50"},
         {"0", "1", "1", "50"},
         "10150"},
        {"half a copper costs nothing", {"0", "0", "0", "0.5"}, {"0", "0", "0", "0"}, "0"},
        {"nothing", {"0", "0", "0", "0"}, {"0", "0", "0", "0"}, "0"},
        {"sixteen-digit brick count",
         {"1.23456789012346E15", "0", "0", "0"},
         {"1.24691356902469E15", "0", "0", "0"},
         "1.24691356902469E21"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const RowResult result = buy(row.price);
        EXPECT_EQ(result.figures, row.figures);
        EXPECT_EQ(result.stored, row.stored);
    }
    EXPECT_EQ(trade::withPurchaseFee({"0", "0", "0", "99"}), "99.99");
}

struct ProfitRow {
    const char* name;
    AmountTexts sale;
    AmountTexts purchase;
    std::string difference;
    AmountTexts profit;
};

TEST(StallProfit, IsProceedsLessCostInWholeCopper) {
    const std::vector<ProfitRow> rows = {
        {"one gold each way loses six silver",
         {"0", "1", "0", "0"},
         {"0", "1", "0", "0"},
         "-600",
         {"0", "0", "-6", "0"}},
        {"resale with a gain",
         {"2", "35", "60", "75"},
         {"1", "99", "0", "0"},
         "228371",
         {"0", "22", "83", "71"}},
        {"one copper each way", {"0", "0", "0", "1"}, {"0", "0", "0", "1"}, "-1", {"0", "0", "0", "-1"}},
        {"twenty copper sold, one bought",
         {"0", "0", "0", "20"},
         {"0", "0", "0", "1"},
         "17",
         {"0", "0", "0", "17"}},
        {"loss across bricks",
         {"5", "0", "0", "0"},
         {"6", "0", "0", "0"},
         "-1310000",
         {"-1", "-31", "0", "0"}},
        {"proceeds equal to the cost",
         {"0", "0", "0", "20"},
         {"0", "0", "0", "18"},
         "0",
         {"0", "0", "0", "0"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each order: the row entered last computes the profit from the other's stored side.
        const std::string proceeds = sell(row.sale).stored;
        const std::string cost = buy(row.purchase).stored;
        Recorder purchaseLast, saleLast;
        trade::buy(row.purchase, proceeds, purchaseLast.writer());
        trade::sell(row.sale, cost, saleLast.writer());
        for (const Recorder* record : {&purchaseLast, &saleLast}) {
            EXPECT_EQ(record->last(Box::Edit33), row.difference);
            EXPECT_EQ(record->figures(Box::Edit27), row.profit);
        }
    }
}

TEST(StallProfit, WaitsForBothSides) {
    EXPECT_FALSE(trade::hasBothSides("0", "10100"));
    EXPECT_FALSE(trade::hasBothSides("9500", "0"));
    EXPECT_FALSE(trade::hasBothSides("0", "0"));
    EXPECT_TRUE(trade::hasBothSides("1", "2"));
}

// The rows' order of steps, box by box, as the page writes them.
TEST(StallRows, WriteTheirBoxesStepByStep) {
    struct Row {
        const char* name;
        bool sale;
        AmountTexts price;
        const char* otherSide;  // the stored cost (sale) or proceeds (purchase)
        Writes writes;
    };
    const Row rows[] = {
        {"a sale against a stored cost: tax, proceeds, whole copper, then the profit",
         true,
         {"0", "1", "0", "0"},
         "10100",
         {{Box::Edit18, "9500"},
          {Box::Edit14, "0"},
          {Box::Edit15, "0"},
          {Box::Edit16, "95"},
          {Box::Edit17, "0"},
          {Box::Edit32, "9500"},
          {Box::Edit33, "-600"},
          {Box::Edit27, "0"},
          {Box::Edit28, "0"},
          {Box::Edit29, "-6"},
          {Box::Edit30, "0"}}},
        {"a sale of nothing clears the profit first and computes none",
         true,
         {"0", "0", "0", "0"},
         "10100",
         {{Box::Edit27, "0"},
          {Box::Edit28, "0"},
          {Box::Edit29, "0"},
          {Box::Edit30, "0"},
          {Box::Edit18, "0"},
          {Box::Edit14, "0"},
          {Box::Edit15, "0"},
          {Box::Edit16, "0"},
          {Box::Edit17, "0"},
          {Box::Edit32, "0"}}},
        {"a one-copper sale skips the tax and the scratch box",
         true,
         {"0", "0", "0", "1"},
         "0",
         {{Box::Edit14, "0"},
          {Box::Edit15, "0"},
          {Box::Edit16, "0"},
          {Box::Edit17, "1"},
          {Box::Edit32, "1"}}},
        {"a purchase against stored proceeds: fee, cost, whole copper, then the profit",
         false,
         {"0", "1", "0", "0"},
         "9500",
         {{Box::Edit18, "10100"},
          {Box::Edit23, "0"},
          {Box::Edit24, "1"},
          {Box::Edit25, "1"},
          {Box::Edit26, "0"},
          {Box::Edit31, "10100"},
          {Box::Edit33, "-600"},
          {Box::Edit27, "0"},
          {Box::Edit28, "0"},
          {Box::Edit29, "-6"},
          {Box::Edit30, "0"}}},
        {"a purchase of nothing clears the profit first",
         false,
         {"0", "0", "0", "0"},
         "9500",
         {{Box::Edit27, "0"},
          {Box::Edit28, "0"},
          {Box::Edit29, "0"},
          {Box::Edit30, "0"},
          {Box::Edit18, "0"},
          {Box::Edit23, "0"},
          {Box::Edit24, "0"},
          {Box::Edit25, "0"},
          {Box::Edit26, "0"},
          {Box::Edit31, "0"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Recorder record;
        if (row.sale)
            trade::sell(row.price, row.otherSide, record.writer());
        else
            trade::buy(row.price, row.otherSide, record.writer());
        EXPECT_EQ(record.writes, row.writes);
    }
}

// An error ends the row at its step: what was written before it stays, nothing after it is written.
TEST(StallRows, StopAtTheFailingStep) {
    const std::string invalidOperation(runtime::kInvalidOperation);
    struct Row {
        const char* name;
        bool sale;
        AmountTexts price;
        std::string message;
        Writes writes;
    };
    const Row rows[] = {
        {"a text that is no number stops the sale at the composition",
         true,
         {"0", "abc", "0", "0"},
         "'abc' is not a valid floating point value",
         {}},
        {"and the purchase", false, {"0", "0", "0", "abc"}, "'abc' is not a valid floating point value", {}},
        {"a brick figure past 64 bits leaves only the tax result",
         true,
         {"1E19", "0", "0", "0"},
         invalidOperation,
         {{Box::Edit18, "9.5E24"}}},
        {"and only the fee result",
         false,
         {"1E19", "0", "0", "0"},
         invalidOperation,
         {{Box::Edit18, "1.01E25"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Recorder record;
        expectError(
            [&] {
                if (row.sale)
                    trade::sell(row.price, "10100", record.writer());
                else
                    trade::buy(row.price, "9500", record.writer());
            },
            row.message);
        EXPECT_EQ(record.writes, row.writes);
    }
}

TEST(StallFailures, TextThatIsNoNumberStopsTheComposition) {
    const std::string message = "'abc' is not a valid floating point value";
    expectError([] { trade::afterStallTax({"0", "abc", "5", "0"}); }, message);
    expectError([] { trade::withPurchaseFee({"0", "0", "5", "abc"}); }, message);
    // With two such texts the first box, brick to copper, is named.
    expectError([] { trade::afterStallTax({"0", "abc", "5", "x"}); }, message);
    expectError([] { trade::withPurchaseFee({"abc", "0", "y", "x"}); }, message);
}

TEST(StallFailures, TinyPastedPriceSplitsIntoZerosWithoutReadingItsOwnResultBack) {
    // 95 % of this copper price lies below half the smallest extended value: its text would not read
    // back as a number.
    const AmountTexts price{"0", "0", "0", "1.9E-4951"};
    EXPECT_EQ(trade::normalisedPriceText("1.9e-4951"), "1.9E-4951");
    const std::string taxed = trade::afterStallTax(price);
    EXPECT_EQ(taxed, "1.805E-4951");
    EXPECT_EQ(trade::figuresOf(taxed), (AmountTexts{"0", "0", "0", "0"}));
    EXPECT_EQ(trade::costFigures(trade::withPurchaseFee(price), price), (AmountTexts{"0", "0", "0", "0"}));
    EXPECT_EQ(trade::figuresOf("-6E-5"), (AmountTexts{"0", "0", "0", "0"}));
}

TEST(StallFailures, BrickFigurePastSixtyFourBitsIsAnInvalidOperation) {
    const std::string message(runtime::kInvalidOperation);
    // Typed brick counts of nineteen and more digits, as the normalised box shows them.
    const std::vector<std::pair<const char*, const char*>> bricks = {
        {"nineteen nines", "1E19"},
        {"twenty digits", "1.23456789012346E19"},
        {"just past the largest brick count that fits", "9.71E18"},
        {"beyond the range a stored text can be read back in", "1E4932"},
    };
    for (const auto& [name, brick] : bricks) {
        SCOPED_TRACE(name);
        EXPECT_EQ(trade::normalisedPriceText(brick), brick);
        const AmountTexts price{brick, "0", "0", "0"};
        const std::string taxed = trade::afterStallTax(price);
        expectError([&] { trade::figuresOf(taxed); }, message);
        const std::string withFee = trade::withPurchaseFee(price);
        expectError([&] { trade::costFigures(withFee, price); }, message);
    }
    EXPECT_EQ(trade::normalisedPriceText("9999999999999999999"), "1E19");
    EXPECT_EQ(trade::afterStallTax({"1.23456789012346E19", "0", "0", "0"}), "1.17283949561729E25");
}

}  // namespace
