// The keystroke rules one by one at their edges, then each filter on the cases its boxes meet.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "shell/keyfilter.h"

namespace shell {
void PrintTo(const Verdict& verdict, std::ostream* out) {
    *out << (verdict.zeroFirst ? "zero first, " : "") << (verdict.letThrough ? "let through" : "swallow");
}
}  // namespace shell

namespace {

using shell::Rule;
using shell::Verdict;

constexpr Verdict kPass{false, true};
constexpr Verdict kSwallow{false, false};
constexpr Verdict kZeroThenPass{true, true};
constexpr Verdict kZeroThenSwallow{true, false};
constexpr char16_t kBs = shell::kBackspace;
constexpr char16_t kCtrlV = shell::kCtrlV;

struct Case {
    const char16_t* text;
    std::size_t selStart;
    std::size_t selLength;
    char16_t key;
    Verdict verdict;
};

std::string describe(const Case& c) {
    std::string text;
    for (const char16_t* ch = c.text; *ch != 0; ++ch)
        text += static_cast<char>(*ch);
    return "text \"" + text + "\" selection " + std::to_string(c.selStart) + "+" +
           std::to_string(c.selLength) + " key " + std::to_string(static_cast<int>(c.key));
}

void expectVerdicts(shell::Filter filter, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c));
        EXPECT_EQ(shell::applyRules(filter, c.text, c.selStart, c.selLength, c.key), c.verdict);
    }
}

void expectRule(Rule rule, std::initializer_list<Case> cases) {
    const Rule one[] = {rule};
    expectVerdicts(one, cases);
}

TEST(KeyRules, CharacterClasses) {
    expectRule(Rule::DigitsOnly, {{u"12", 2, 0, u'7', kPass},
                                  {u"12", 2, 0, kBs, kPass},
                                  {u"12", 2, 0, u'.', kSwallow},
                                  {u"12", 2, 0, u'a', kSwallow},
                                  {u"12", 2, 0, kCtrlV, kSwallow},
                                  {u"12", 2, 0, u'\uFF15', kSwallow}});  // a full-width five
    expectRule(Rule::DigitsAndPoint, {{u"12", 2, 0, u'.', kPass},
                                      {u"12", 2, 0, kBs, kPass},
                                      {u"12", 2, 0, u'0', kPass},
                                      {u"12", 2, 0, u'-', kSwallow},
                                      {u"12", 2, 0, kCtrlV, kSwallow}});
}

TEST(KeyRules, TwoDecimals) {
    // On the whole text a selected decimal still counts: no third decimal even over a selection.
    expectRule(Rule::TwoDecimalsWholeText, {{u"8.25", 4, 0, u'1', kSwallow},
                                            {u"8.25", 2, 0, u'1', kSwallow},  // right behind the point
                                            {u"8.25", 2, 2, u'1', kSwallow},
                                            {u"8.25", 1, 0, u'1', kPass},  // in front of the point
                                            {u"8.2", 3, 0, u'5', kPass},
                                            {u"8.25", 4, 0, kBs, kPass},
                                            {u"825", 3, 0, u'1', kPass}});
    // On the remaining text the selected decimals are gone already.
    expectRule(Rule::TwoDecimalsRemainingText, {{u"8.25", 4, 0, u'1', kSwallow},
                                                {u"8.25", 2, 2, u'1', kPass},
                                                {u"8.25", 3, 1, u'1', kPass},
                                                {u"8.25", 1, 0, u'1', kPass}});
}

TEST(KeyRules, OnePoint) {
    expectRule(Rule::OnePointWholeText, {{u"8.2", 1, 1, u'.', kSwallow}, {u"82", 2, 0, u'.', kPass}});
    expectRule(Rule::OnePointRemainingText, {{u"8.2", 1, 1, u'.', kPass}, {u"8.2", 3, 0, u'.', kSwallow}});
}

TEST(KeyRules, PointAtTheStart) {
    expectRule(Rule::LeadingPoint, {{u"82", 0, 0, u'.', kZeroThenPass},
                                    {u"8.2", 0, 3, u'.', kZeroThenPass},
                                    {u"82", 1, 0, u'.', kPass},
                                    {u"82", 0, 0, u'5', kPass}});
    expectRule(Rule::NoLeadingPoint,
               {{u"", 0, 0, u'.', kSwallow}, {u"9.1", 0, 3, u'.', kSwallow}, {u"9", 1, 0, u'.', kPass}});
}

TEST(KeyRules, Zeros) {
    expectRule(Rule::ZeroInFront, {{u"5", 0, 0, u'0', kSwallow},
                                   {u".5", 0, 0, u'0', kSwallow},
                                   {u"40000", 0, 5, u'0', kPass},  // all selected: nothing remains
                                   {u"5", 1, 0, u'0', kPass},
                                   {u"5", 0, 0, u'1', kPass}});
    expectRule(Rule::ZeroInFrontOfWholeNumber, {{u"5", 0, 0, u'0', kSwallow}, {u".5", 0, 0, u'0', kPass}});
    expectRule(Rule::DoubleZero, {{u"0", 1, 0, u'0', kSwallow},
                                  {u"05", 2, 0, u'0', kSwallow},
                                  {u"50", 2, 0, u'0', kPass},
                                  {u"0.5", 3, 0, u'0', kPass},
                                  {u"40", 0, 1, u'0', kSwallow}});  // the 4 selected: "0" remains
    expectRule(Rule::ZeroAfterLeadingZero, {{u"0.5", 1, 0, u'0', kSwallow},
                                            {u"0.5", 3, 0, u'0', kPass},
                                            {u"5.5", 1, 0, u'0', kPass},
                                            {u"0.5", 1, 0, u'5', kPass}});
}

TEST(KeyRules, LengthAndShape) {
    expectRule(Rule::TwoCharacters, {{u"42", 2, 0, u'1', kSwallow},
                                     {u"42", 0, 0, u'1', kSwallow},
                                     {u"42", 2, 0, kBs, kPass},
                                     {u"42", 1, 1, u'1', kPass}});
    expectRule(Rule::OneIntegerDigit, {{u"8", 1, 0, u'5', kSwallow},
                                       {u"8", 1, 0, u'.', kPass},
                                       {u"8", 1, 0, kBs, kPass},
                                       {u"", 0, 0, u'5', kPass},
                                       {u"8.", 2, 0, u'5', kPass}});
}

TEST(KeyRules, IntegerPartAndBackspace) {
    expectRule(Rule::IntegerPartLocked, {{u"9.1", 1, 0, kBs, kSwallow},
                                         {u"9.1", 0, 0, u'5', kSwallow},
                                         {u"9.1", 0, 1, u'8', kPass},  // a selection unlocks it
                                         {u"9.1", 2, 0, kBs, kPass},
                                         {u"91", 1, 0, kBs, kPass}});
    expectRule(Rule::BackspaceOnWholeNumber,
               {{u"91", 2, 0, kBs, kSwallow}, {u"9", 1, 0, kBs, kPass}, {u"9.", 2, 0, kBs, kPass}});
    expectRule(Rule::BackspaceBehindPoint, {{u"9.1", 2, 0, kBs, kSwallow},
                                            {u"9.", 2, 0, kBs, kPass},
                                            {u"9.1", 3, 0, kBs, kPass},
                                            {u"9.1", 2, 0, u'5', kPass}});
}

TEST(KeyRules, MeasuresAreTakenOnceBeforeTheFirstRule) {
    // The leading point empties the box to "0", yet the next rule still sees the point of "8.2".
    const Rule rules[] = {Rule::LeadingPoint, Rule::OnePointRemainingText};
    expectVerdicts(rules, {{u"8.2", 0, 0, u'.', kZeroThenSwallow}, {u"82", 0, 0, u'.', kZeroThenPass}});
}

TEST(KeyRules, SelectionOutsideTheTextIsClamped) {
    expectVerdicts(shell::filters::kEdit41KeyPress,
                   {{u"9.15", 7, 0, u'5', kSwallow}, {u"9.", 1, 9, u'.', kPass}});
}

TEST(KeyFilters, WholeNumbersOfTheCraftingPage) {
    expectVerdicts(shell::filters::kEdit1KeyPress, {{u"40000", 5, 0, u'.', kSwallow},
                                                    {u"40000", 1, 0, u'5', kPass},
                                                    {u"40000", 0, 5, u'0', kPass},
                                                    {u"40000", 0, 0, u'0', kSwallow},
                                                    {u"0", 1, 0, u'0', kSwallow},
                                                    {u"0", 1, 0, u'5', kPass},
                                                    {u"05", 2, 0, u'0', kSwallow},
                                                    {u"1.25", 4, 0, u'3', kSwallow},  // pasted decimals
                                                    {u"1.25", 0, 0, u'3', kPass},
                                                    {u"40000", 5, 0, kBs, kPass},
                                                    {u"40000", 5, 0, kCtrlV, kSwallow}});
}

TEST(KeyFilters, PricesWithTwoDecimals) {
    expectVerdicts(shell::filters::kEdit5KeyPress, {{u"8.2", 3, 0, u'5', kPass},
                                                    {u"8.25", 4, 0, u'5', kSwallow},
                                                    {u"8.25", 0, 0, u'1', kPass},
                                                    {u"8.25", 2, 2, u'5', kSwallow},
                                                    {u"8.25", 2, 2, kBs, kPass},
                                                    {u"8.2", 0, 3, u'.', kZeroThenPass},
                                                    {u"0", 0, 1, u'.', kZeroThenPass},
                                                    {u"8.2", 0, 0, u'.', kZeroThenSwallow},
                                                    {u"82", 0, 0, u'.', kZeroThenPass},
                                                    {u"8.2", 3, 0, u'.', kSwallow},
                                                    {u"0.", 2, 0, u'5', kPass},
                                                    {u"0", 1, 0, u'0', kSwallow},
                                                    {u"8.2", 0, 0, u'0', kSwallow},
                                                    {u"8.2", 3, 0, kCtrlV, kSwallow}});
}

TEST(KeyFilters, NpcPriceWithAnyDecimals) {
    expectVerdicts(shell::filters::kEdit7KeyPress, {{u"0", 0, 1, u'.', kPass},
                                                    {u"0.12", 4, 0, u'5', kPass},
                                                    {u"0.125", 1, 1, u'.', kSwallow},
                                                    {u"0", 1, 0, u'0', kPass},
                                                    {u"0", 1, 0, u'x', kSwallow}});
}

TEST(KeyFilters, DigitsOnlyBoxes) {
    for (const shell::Filter filter :
         {shell::Filter(shell::filters::kEdit9KeyPress), shell::Filter(shell::filters::kEdit39KeyPress)})
        expectVerdicts(filter, {{u"0", 1, 0, u'0', kPass},
                                {u"0", 1, 0, u'.', kSwallow},
                                {u"0", 1, 0, u'a', kSwallow},
                                {u"0", 1, 0, kBs, kPass}});
}

TEST(KeyFilters, TwoCharacterJadeRates) {
    expectVerdicts(shell::filters::kEdit43KeyPress, {{u"42", 2, 0, u'5', kSwallow},
                                                     {u"42", 0, 0, u'5', kSwallow},
                                                     {u"42", 1, 1, u'5', kPass},
                                                     {u"42", 2, 0, kBs, kPass},
                                                     {u"0", 1, 0, u'0', kSwallow},
                                                     {u"0", 1, 0, u'5', kPass},
                                                     {u"0", 0, 0, u'5', kPass},
                                                     {u"0.5", 1, 0, u'0', kSwallow},  // pasted text
                                                     {u"4", 1, 0, u'.', kSwallow}});
}

TEST(KeyFilters, DiscountInTenths) {
    expectVerdicts(shell::filters::kEdit41KeyPress, {{u"", 0, 0, u'8', kPass},
                                                     {u"8", 1, 0, u'.', kPass},
                                                     {u"8", 1, 0, u'5', kSwallow},
                                                     {u"", 0, 0, u'.', kSwallow},
                                                     {u"8.5", 3, 0, u'5', kPass},
                                                     {u"8.55", 4, 0, u'1', kSwallow},
                                                     {u"0", 1, 0, u'0', kSwallow},
                                                     {u"0.", 2, 0, u'5', kPass},
                                                     {u"9.1", 1, 0, kBs, kSwallow},
                                                     {u"9.1", 0, 0, u'5', kSwallow},
                                                     {u"9.1", 2, 0, kBs, kSwallow},
                                                     {u"9.", 2, 0, kBs, kPass},
                                                     {u"9", 1, 0, kBs, kPass},
                                                     {u"9.1", 0, 1, u'8', kPass},
                                                     {u"9.1", 0, 3, u'8', kPass},
                                                     {u"9.1", 3, 0, kBs, kPass}});
}

TEST(KeyFilters, JadeAndBrickCounts) {
    expectVerdicts(shell::filters::kEdit44KeyPress, {{u"", 0, 0, u'0', kPass},
                                                     {u"0", 1, 0, u'0', kSwallow},
                                                     {u"0", 1, 0, u'7', kPass},
                                                     {u"52", 0, 0, u'0', kSwallow},
                                                     {u"52", 2, 0, u'0', kPass},
                                                     {u"52", 2, 0, u'.', kSwallow}});
}

}  // namespace
