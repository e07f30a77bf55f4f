#include "desktop/fake_desktop.h"

#include <cstdio>

namespace desktop {

namespace {

// String atoms of the global table start here, as they do on Windows.
constexpr std::uint16_t kFirstAtom = 0xC000;

std::string hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(value));
    return text;
}

const char* buttonName(MouseButton button) { return button == MouseButton::Left ? "left" : "right"; }

const char* standingName(ForegroundStanding standing) {
    switch (standing) {
    case ForegroundStanding::Ours:
        return "ours";
    case ForegroundStanding::Lower:
        return "lower";
    case ForegroundStanding::Same:
        return "same";
    case ForegroundStanding::Higher:
        return "higher";
    case ForegroundStanding::Unreadable:
        break;
    }
    return "unreadable";
}

// The codes Windows gives for these failures.
constexpr std::int64_t kHotKeyAlreadyRegistered = 1409;
constexpr std::int64_t kAccessDenied = 5;

bool isInput(const std::string& what) {
    for (const char* prefix : {"keyDown", "keyUp", "mouseDown", "mouseUp", "setCursorPos", "sleep"})
        if (what.rfind(prefix, 0) == 0)
            return true;
    return false;
}

}  // namespace

void FakeDesktop::record(std::string what) { m_calls.push_back({m_now, std::move(what)}); }

std::uint16_t FakeDesktop::addGlobalAtom(std::string_view text) {
    auto it = m_atoms.find(text);
    if (it == m_atoms.end())
        it =
            m_atoms.emplace(std::string(text), static_cast<std::uint16_t>(kFirstAtom + m_atoms.size())).first;
    record("addGlobalAtom " + std::string(text) + " -> " + hex(it->second));
    return it->second;
}

bool FakeDesktop::registerHotKey(HotKeyReceiver& receiver, std::int32_t id, std::uint32_t modifiers,
                                 std::uint32_t virtualKey) {
    const bool free = m_hotKeys.find({virtualKey, modifiers}) == m_hotKeys.end();
    const auto error = m_registrationErrors.find(virtualKey);
    const bool offKeyboard = m_offKeyboard.count(virtualKey) != 0;
    const bool fails = m_windowError != 0 || error != m_registrationErrors.end() || offKeyboard;
    if (free && !fails)
        m_hotKeys[{virtualKey, modifiers}] = {&receiver, id};
    record("registerHotKey " + hex(static_cast<std::uint32_t>(id)) + " " + hex(modifiers) + " " +
           hex(virtualKey) + (free && !fails ? "" : " failed"));
    if (m_windowError != 0)
        report({Failure::Call::HotKeyWindow, virtualKey, false, m_windowError, "the hot-key window"});
    else if (offKeyboard)
        report({Failure::Call::RegisterHotKey, virtualKey, false, 0,
                std::string(keyName(virtualKey)) + ": on no key of the keyboard", true});
    else if (fails)
        report({Failure::Call::RegisterHotKey, virtualKey, false, error->second,
                "registerHotKey " + hex(virtualKey)});
    else if (!free)
        report({Failure::Call::RegisterHotKey, virtualKey, true, kHotKeyAlreadyRegistered,
                "registerHotKey " + hex(virtualKey) + ": held elsewhere"});
    return free && !fails;
}

void FakeDesktop::releaseHotKeys(HotKeyReceiver& receiver) {
    std::erase_if(m_hotKeys, [&](const auto& entry) { return entry.second.receiver == &receiver; });
    std::erase_if(m_throughGrabs, [&](const auto& entry) { return entry.first == &receiver; });
    record("releaseHotKeys");
}

void FakeDesktop::setThroughGrabs(HotKeyReceiver& receiver, std::int32_t id, bool on) {
    if (on)
        m_throughGrabs.insert({&receiver, id});
    else
        m_throughGrabs.erase({&receiver, id});
}

std::optional<Point> FakeDesktop::cursorPos() {
    record(m_cursor ? "cursorPos " + std::to_string(m_cursor->x) + "," + std::to_string(m_cursor->y)
                    : std::string("cursorPos failed"));
    return m_cursor;
}

void FakeDesktop::input(std::string what, std::uint32_t virtualKey) {
    if (m_inputError != 0) {
        record(what + " refused");
        report({Failure::Call::Input, virtualKey, false, m_inputError, what + ": refused"});
        return;
    }
    record(std::move(what));
}

void FakeDesktop::setCursorPos(Point position) {
    const std::string what = "setCursorPos " + std::to_string(position.x) + "," + std::to_string(position.y);
    if (m_moveError != 0 && m_inputError == 0) {
        record(what + " refused");
        report({Failure::Call::Input, 0, false, m_moveError, what + ": refused"});
        return;
    }
    if (m_inputError == 0)
        m_cursor = position;
    input(what);
}

void FakeDesktop::keyDown(std::uint32_t virtualKey) { input("keyDown " + hex(virtualKey), virtualKey); }
void FakeDesktop::keyUp(std::uint32_t virtualKey) { input("keyUp " + hex(virtualKey), virtualKey); }
void FakeDesktop::mouseDown(MouseButton button) {
    input(std::string("mouseDown ") + buttonName(button));
    m_now += m_buttonPressCost;
}
void FakeDesktop::mouseUp(MouseButton button) { input(std::string("mouseUp ") + buttonName(button)); }

ForegroundStanding FakeDesktop::foregroundStanding() {
    record(std::string("foregroundStanding ") + standingName(m_foreground));
    if (m_foreground == ForegroundStanding::Unreadable)
        report({Failure::Call::ForegroundQuery, 0, false, kAccessDenied, "the foreground window's process"});
    return m_foreground;
}

bool FakeDesktop::aimKeysAt(Point target, std::uint32_t virtualKey) {
    record("aimKeysAt " + std::to_string(target.x) + "," + std::to_string(target.y) +
           (m_keysHere ? " failed" : ""));
    if (m_keysHere)
        report({Failure::Call::OwnWindow, virtualKey, false, 0, "aimKeysAt: the keys would stay here"});
    return !m_keysHere;
}

void FakeDesktop::sleep(std::chrono::milliseconds duration) {
    record("sleep " + std::to_string(duration.count()));
    if (duration.count() > 0)
        m_now += duration.count();
}

void FakeDesktop::beginPreciseTiming() { record("beginPreciseTiming"); }
void FakeDesktop::endPreciseTiming() { record("endPreciseTiming"); }

std::vector<FakeDesktop::Call> FakeDesktop::inputCalls() const {
    std::vector<Call> input;
    for (const Call& call : m_calls)
        if (isInput(call.what))
            input.push_back(call);
    return input;
}

void FakeDesktop::holdElsewhere(std::uint32_t virtualKey, std::uint32_t modifiers) {
    m_hotKeys[{virtualKey, modifiers}] = {nullptr, 0};
}

void FakeDesktop::letGo(std::uint32_t virtualKey, std::uint32_t modifiers) {
    const auto it = m_hotKeys.find({virtualKey, modifiers});
    if (it != m_hotKeys.end() && it->second.receiver == nullptr)
        m_hotKeys.erase(it);
}

bool FakeDesktop::pressKeyWhileKeyboardHeld(std::uint32_t virtualKey, std::uint32_t modifiers) {
    const auto it = m_hotKeys.find({virtualKey, modifiers});
    if (it == m_hotKeys.end() || it->second.receiver == nullptr)
        return false;
    if (m_throughGrabs.count({it->second.receiver, it->second.id}) == 0) {
        report({Failure::Call::HotKeyBlocked, virtualKey, false, 0,
                std::string(keyName(virtualKey)) + ": pressed while the keyboard was held elsewhere"});
        return false;
    }
    it->second.receiver->hotKey(it->second.id);
    return true;
}

bool FakeDesktop::pressKey(std::uint32_t virtualKey, std::uint32_t modifiers) {
    const auto it = m_hotKeys.find({virtualKey, modifiers});
    if (it == m_hotKeys.end() || it->second.receiver == nullptr)
        return false;
    it->second.receiver->hotKey(it->second.id);
    return true;
}

}  // namespace desktop
