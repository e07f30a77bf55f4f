// The keystroke rule engine, alone and driving a model of an edit box.
// - Any text, selection and character: a filter lets through only Backspace, digits and (for the boxes
//   that take one) the point; only the price filter asks for "0" first, and only for a point at the
//   start; positions beyond the text count as its end.
// - Typing any key sequence, with any caret moves and selections, into a box that starts from one of
//   its window's texts keeps it to what its filter promises: digits and at most one point, no point in
//   the whole-number boxes, at most two characters in the two-character boxes, one integer digit and
//   two decimals in the discount box, and, where the crafting page's normalisers keep the box filled, a
//   text that reads as a number.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "runtime/number.h"
#include "shell/keyfilter.h"

using fuzzing::require;
using shell::kBackspace;

namespace {

enum class Normaliser { None, Edit4Change, Edit5Change };

struct BoxKind {
    shell::Filter filter;
    Normaliser normaliser;
    std::size_t lengthLimit;  // 0: none
    bool takesPoint;
    std::vector<std::u16string> starts;  // the window's texts for boxes of this kind
};

const std::vector<BoxKind>& kinds() {
    using namespace shell::filters;
    static const std::vector<BoxKind> all = {
        {kEdit1KeyPress, Normaliser::Edit4Change, 0, false, {u"40000", u"0", u"66", u"20", u"8"}},
        {kEdit5KeyPress, Normaliser::Edit5Change, 0, true, {u"8.2", u"10.9", u"40.5", u"0"}},
        {kEdit7KeyPress, Normaliser::Edit5Change, 0, true, {u"0"}},
        {kEdit9KeyPress, Normaliser::None, 0, false, {u"0"}},
        {kEdit9KeyPress, Normaliser::None, 2, false, {u"0"}},
        {kEdit39KeyPress, Normaliser::None, 0, false, {u"0", u""}},
        {kEdit43KeyPress, Normaliser::None, 2, false, {u"42", u"0"}},
        {kEdit41KeyPress, Normaliser::None, 0, true, {u"9.1"}},
        {kEdit44KeyPress, Normaliser::None, 0, false, {u"100", u"52"}},
    };
    return all;
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The edit box as the window has it: a let-through character replaces the selection or goes in at the
// caret (Backspace deletes the selection or the character in front of the caret), the length limit
// binds typed text, and a changed text runs the box's normaliser.
struct Box {
    const BoxKind& kind;
    std::u16string text;
    std::size_t caret = 0;
    std::size_t selected = 0;

    void changed() {
        if (kind.normaliser == Normaliser::Edit4Change) {
            if (text.empty())
                text = u"0";
            caret = text.size();
            selected = 0;
        } else if (kind.normaliser == Normaliser::Edit5Change) {
            if (text == u"." || text.empty()) {
                text = text.empty() ? u"0" : u"0.";
                caret = text.size();
                selected = 0;
            }
        }
    }

    void setText(const std::u16string& newText) {
        if (newText == text)
            return;
        text = newText;
        caret = std::min(caret, text.size());
        selected = 0;
        changed();
    }

    void type(char16_t key) {
        const shell::Verdict verdict = shell::applyRules(kind.filter, text, caret, selected, key);
        if (verdict.zeroFirst) {
            setText(u"0");
            caret = text.size();
            selected = 0;
        }
        if (!verdict.letThrough)
            return;
        const std::u16string before = text;
        if (key == kBackspace) {
            if (selected > 0)
                text.erase(caret, selected);
            else if (caret > 0)
                text.erase(--caret, 1);
        } else if (kind.lengthLimit == 0 || text.size() - selected < kind.lengthLimit) {
            text.replace(caret, selected, 1, key);
            ++caret;
        } else {
            text.erase(caret, selected);
        }
        selected = 0;
        if (text != before)
            changed();
    }
};

char16_t keyFrom(FuzzedDataProvider& input) {
    static constexpr char16_t kCommon[] = u"0123456789.\b";
    const auto pick = input.ConsumeIntegral<std::uint8_t>();
    if (pick < 240)
        return kCommon[pick % 12];
    return input.ConsumeIntegral<char16_t>();
}

void checkVerdict(const BoxKind& kind, const std::u16string& text, std::size_t selStart,
                  std::size_t selLength, char16_t key) {
    const shell::Verdict verdict = shell::applyRules(kind.filter, text, selStart, selLength, key);
    const std::size_t start = std::min(selStart, text.size());
    const shell::Verdict clamped =
        shell::applyRules(kind.filter, text, start, std::min(selLength, text.size() - start), key);
    require(verdict == clamped, "positions beyond the text count as its end");
    if (verdict.letThrough)
        require(key == kBackspace || isDigit(key) || (kind.takesPoint && key == u'.'),
                "only Backspace, digits and the point pass");
    const bool leadingPointFilter = kind.filter.data() == shell::filters::kEdit5KeyPress;
    if (verdict.zeroFirst)
        require(leadingPointFilter && key == u'.' && start == 0, "\"0\" first only for a point at the start");
}

void checkText(const BoxKind& kind, const std::u16string& text) {
    const std::string ascii(text.begin(), text.end());
    require(std::all_of(text.begin(), text.end(), [](char16_t c) { return isDigit(c) || c == u'.'; }),
            "digits and points only", ascii);
    const auto points = std::count(text.begin(), text.end(), u'.');
    require(points <= (kind.takesPoint ? 1 : 0), "at most one point, none in whole-number boxes", ascii);
    if (kind.lengthLimit != 0 && kind.starts.front().size() <= kind.lengthLimit)
        require(text.size() <= kind.lengthLimit, "the length limit holds", ascii);
    if (kind.filter.data() == shell::filters::kEdit43KeyPress)
        require(text.size() <= 2, "at most two characters", ascii);
    if (kind.filter.data() == shell::filters::kEdit41KeyPress) {
        const std::size_t point = text.find(u'.');
        const std::size_t whole = point == std::u16string::npos ? text.size() : point;
        const std::size_t decimals = point == std::u16string::npos ? 0 : text.size() - point - 1;
        require(whole <= 1 && decimals <= 2, "one integer digit, at most two decimals", ascii);
    }
    if (kind.normaliser != Normaliser::None) {
        require(!text.empty(), "the normaliser keeps the box filled", ascii);
        if (text.size() > 4000)
            return;  // thousands of typed digits leave the extended range
        try {
            runtime::textToExtended(ascii);
        } catch (const runtime::Error&) {
            fuzzing::fail("a filtered and normalised text reads as a number", ascii);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const BoxKind& kind = kinds()[input.ConsumeIntegralInRange<std::size_t>(0, kinds().size() - 1)];

    if (input.ConsumeBool()) {
        // Any text, as pasting can leave it, and any positions.
        std::u16string text;
        for (std::size_t n = input.ConsumeIntegralInRange<std::size_t>(0, 12); n > 0; --n)
            text.push_back(keyFrom(input));
        const auto selStart = input.ConsumeIntegralInRange<std::size_t>(0, text.size() + 3);
        const auto selLength = input.ConsumeIntegralInRange<std::size_t>(0, text.size() + 3);
        checkVerdict(kind, text, selStart, selLength, keyFrom(input));
        return 0;
    }

    Box box{kind, kind.starts[input.ConsumeIntegralInRange<std::size_t>(0, kind.starts.size() - 1)]};
    box.caret = box.text.size();
    while (input.remaining_bytes() > 0) {
        if (input.ConsumeIntegralInRange<int>(0, 3) == 0) {
            box.caret = input.ConsumeIntegralInRange<std::size_t>(0, box.text.size());
            box.selected = input.ConsumeIntegralInRange<std::size_t>(0, box.text.size() - box.caret);
            continue;
        }
        const char16_t key = keyFrom(input);
        checkVerdict(kind, box.text, box.caret, box.selected, key);
        box.type(key);
        checkText(kind, box.text);
    }
    return 0;
}
