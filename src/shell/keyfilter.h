#pragma once
// Keystroke filters of the numeric boxes. A filter is an ordered list of rules; each rule looks at the
// box's text and selection as they stood when the character was typed, and at the character as the
// rules before it left it. Once a rule swallows the character it is nothing: no later rule matches it.
#include <cstddef>
#include <span>
#include <string>

#include "shell/control_characters.h"

namespace shell {

enum class Rule {
    DigitsOnly,                // anything but Backspace or a digit: swallow
    DigitsAndPoint,            // anything but Backspace, "." or a digit: swallow
    TwoDecimalsWholeText,      // a digit behind a point that already has two characters after it
    TwoDecimalsRemainingText,  // the same, measured on the text the selection leaves
    OnePointWholeText,         // a second point while the text holds one
    OnePointRemainingText,     // a second point while the text outside the selection holds one
    LeadingPoint,              // a point at the start: the box becomes "0" first, the point follows
    NoLeadingPoint,            // a point at the start: swallow
    ZeroInFront,               // a zero at the start of a non-empty remaining text
    ZeroInFrontOfWholeNumber,  // the same, only while the remaining text holds no point
    DoubleZero,                // a zero into a whole number that begins with a zero
    ZeroAfterLeadingZero,      // a zero right behind the leading zero of "0.…"
    TwoCharacters,             // anything but Backspace while two characters remain
    OneIntegerDigit,           // a digit in front of a point that is not there yet
    IntegerPartLocked,         // any key, Backspace included, with the caret in front of the point
    BackspaceOnWholeNumber,    // Backspace while two or more characters of a whole number remain
    BackspaceBehindPoint,      // Backspace that would delete the point while decimals follow it
};

using Filter = std::span<const Rule>;

// What the box does with the typed character.
struct Verdict {
    bool zeroFirst = false;  // replace the text by "0", caret at its end, before taking the character
    bool letThrough = true;  // the box takes the character; false: the keystroke is ignored
    bool operator==(const Verdict&) const = default;
};

// selStart counts the characters in front of the caret, or of the selection; selLength is 0 when
// nothing is selected. Positions out of the text are clamped to it.
Verdict applyRules(Filter rules, const std::u16string& text, std::size_t selStart, std::size_t selLength,
                   char16_t key);

// One filter per kind of box, named after the key-press handler that applies it.
namespace filters {
using enum Rule;

// Whole numbers; the decimals rule only matters for a point that came in by pasting.
inline constexpr Rule kEdit1KeyPress[] = {TwoDecimalsWholeText, DigitsOnly, ZeroInFront, DoubleZero};

// Prices with at most two decimals; a point typed at the start gives "0.".
inline constexpr Rule kEdit5KeyPress[] = {TwoDecimalsWholeText,  DigitsAndPoint, LeadingPoint,
                                          OnePointRemainingText, ZeroInFront,    DoubleZero};

// Any number of decimals, at most one point.
inline constexpr Rule kEdit7KeyPress[] = {DigitsAndPoint, OnePointWholeText};

// Currency figures; the clicker's time and tool count.
inline constexpr Rule kEdit9KeyPress[] = {DigitsOnly};
inline constexpr Rule kEdit39KeyPress[] = {DigitsOnly};

// At most two digits; the point rules only matter for a point that came in by pasting.
inline constexpr Rule kEdit43KeyPress[] = {TwoDecimalsRemainingText, DigitsOnly, DoubleZero,
                                           ZeroAfterLeadingZero, TwoCharacters};

// A discount in tenths: one digit, a point, at most two decimals ("9.1").
inline constexpr Rule kEdit41KeyPress[] = {
    TwoDecimalsRemainingText, DigitsAndPoint,           NoLeadingPoint,
    OnePointRemainingText,    ZeroInFrontOfWholeNumber, DoubleZero,
    ZeroAfterLeadingZero,     OneIntegerDigit,          IntegerPartLocked,
    BackspaceOnWholeNumber,   BackspaceBehindPoint,
};

// Whole numbers without a zero typed in front of other digits.
inline constexpr Rule kEdit44KeyPress[] = {DigitsOnly, ZeroInFrontOfWholeNumber, DoubleZero};
}  // namespace filters

}  // namespace shell
