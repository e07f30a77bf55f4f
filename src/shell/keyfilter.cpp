#include "shell/keyfilter.h"

#include <algorithm>

namespace shell {

namespace {

// The box as it stood before the first rule ran. Positions of a point count from 1, 0 meaning none;
// caret counts the characters in front of the caret or of the selection.
struct Measures {
    std::size_t length = 0;           // L
    std::size_t point = 0;            // P, in the whole text
    std::u16string remaining;         // R: the text with the selection cut out
    std::size_t remainingLength = 0;  // LR
    std::size_t remainingPoint = 0;   // p
    std::size_t caret = 0;            // c
    bool selection = false;
};

std::size_t pointPosition(const std::u16string& text) {
    const std::size_t at = text.find(u'.');
    return at == std::u16string::npos ? 0 : at + 1;
}

Measures measure(const std::u16string& text, std::size_t selStart, std::size_t selLength) {
    Measures m;
    m.length = text.size();
    m.point = pointPosition(text);
    m.caret = std::min(selStart, text.size());
    const std::size_t selected = std::min(selLength, text.size() - m.caret);
    m.selection = selected > 0;
    m.remaining = text.substr(0, m.caret) + text.substr(m.caret + selected);
    m.remainingLength = m.remaining.size();
    m.remainingPoint = pointPosition(m.remaining);
    return m;
}

bool isDigit(char16_t k) { return k >= u'0' && k <= u'9'; }

bool beginsWithZero(const std::u16string& text) { return !text.empty() && text.front() == u'0'; }

// True when the rule swallows k. The leading-point rule swallows nothing; applyRules handles it.
bool swallows(Rule rule, const Measures& m, char16_t k) {
    const std::size_t L = m.length;
    const std::size_t P = m.point;
    const std::size_t LR = m.remainingLength;
    const std::size_t p = m.remainingPoint;
    const std::size_t c = m.caret;
    switch (rule) {
    case Rule::DigitsOnly:
        return k != kBackspace && !isDigit(k);
    case Rule::DigitsAndPoint:
        return k != kBackspace && k != u'.' && !isDigit(k);
    case Rule::TwoDecimalsWholeText:
        return isDigit(k) && P > 0 && P + 2 <= L && c >= P;
    case Rule::TwoDecimalsRemainingText:
        return isDigit(k) && p > 0 && p + 2 <= LR && c >= p;
    case Rule::OnePointWholeText:
        return k == u'.' && P > 0;
    case Rule::OnePointRemainingText:
        return k == u'.' && p > 0;
    case Rule::LeadingPoint:
        return false;
    case Rule::NoLeadingPoint:
        return k == u'.' && c == 0;
    case Rule::ZeroInFront:
        return k == u'0' && c == 0 && LR > 0;
    case Rule::ZeroInFrontOfWholeNumber:
        return k == u'0' && c == 0 && LR > 0 && p == 0;
    case Rule::DoubleZero:
        return k == u'0' && beginsWithZero(m.remaining) && p == 0;
    case Rule::ZeroAfterLeadingZero:
        return c == 1 && p == 2 && k == u'0' && beginsWithZero(m.remaining);
    case Rule::TwoCharacters:
        return LR == 2 && k != kBackspace;
    case Rule::OneIntegerDigit:
        return k != u'.' && k != kBackspace && LR > 0 && p == 0;
    case Rule::IntegerPartLocked:
        return !m.selection && p > 0 && c < p;
    case Rule::BackspaceOnWholeNumber:
        return k == kBackspace && LR >= 2 && p == 0;
    case Rule::BackspaceBehindPoint:
        return k == kBackspace && LR > 2 && p > 0 && c == p;
    }
    return false;
}

}  // namespace

Verdict applyRules(Filter rules, const std::u16string& text, std::size_t selStart, std::size_t selLength,
                   char16_t key) {
    const Measures m = measure(text, selStart, selLength);
    Verdict verdict;
    for (const Rule rule : rules) {
        if (key == 0)
            break;  // swallowed: nothing is left for a later rule to match or swallow
        if (rule == Rule::LeadingPoint) {
            if (key == u'.' && m.caret == 0)
                verdict.zeroFirst = true;
        } else if (swallows(rule, m, key)) {
            key = 0;
        }
    }
    verdict.letThrough = key != 0;
    return verdict;
}

}  // namespace shell
