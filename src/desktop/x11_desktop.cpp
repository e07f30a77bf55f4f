#include "desktop/x11_desktop.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <thread>

#include <X11/keysym.h>
#include <xcb/xinput.h>
#include <xcb/xtest.h>

#include "desktop/x11_common.h"

namespace desktop {

namespace {

using x11::Owned;

// The keysym of each key the program uses and, where the keypad has a key that acts as it while NumLock
// is off, that one.
struct KeyMap {
    std::uint32_t virtualKey;
    std::uint32_t keysym;
    std::uint32_t keypadKeysym;  // 0: none
    const char* keysymName;      // as the X tools name it (xmodmap, xev)
};
constexpr KeyMap kKeyMap[] = {
    {kVkPrior, XK_Prior, XK_KP_Prior, "Prior"},     {kVkNext, XK_Next, XK_KP_Next, "Next"},
    {kVkHome, XK_Home, XK_KP_Home, "Home"},         {kVkInsert, XK_Insert, XK_KP_Insert, "Insert"},
    {kVkDelete, XK_Delete, XK_KP_Delete, "Delete"}, {kVk1, XK_1, 0, "1"},
};

const KeyMap* keyMapOf(std::uint32_t virtualKey) {
    for (const KeyMap& entry : kKeyMap)
        if (entry.virtualKey == virtualKey)
            return &entry;
    return nullptr;
}

// The modifier flags in X terms.
std::uint16_t xModifiers(std::uint32_t modifiers) {
    std::uint16_t state = 0;
    if (modifiers & modifier::kAlt)
        state |= XCB_MOD_MASK_1;
    if (modifiers & modifier::kControl)
        state |= XCB_MOD_MASK_CONTROL;
    if (modifiers & modifier::kShift)
        state |= XCB_MOD_MASK_SHIFT;
    if (modifiers & modifier::kWin)
        state |= XCB_MOD_MASK_4;
    return state;
}

// Every combination of the given lock masks (0 masks are left out), starting with none.
std::vector<std::uint16_t> lockCombinations(std::initializer_list<std::uint16_t> masks) {
    std::vector<std::uint16_t> combinations{0};
    for (const std::uint16_t mask : masks) {
        if (mask == 0)
            continue;
        const std::size_t count = combinations.size();
        for (std::size_t i = 0; i < count; ++i)
            if (std::find(combinations.begin(), combinations.end(), combinations[i] | mask) ==
                combinations.end())
                combinations.push_back(combinations[i] | mask);
    }
    return combinations;
}

std::int16_t toCoordinate(std::int32_t value) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, std::numeric_limits<std::int16_t>::min(),
                                                              std::numeric_limits<std::int16_t>::max()));
}

bool isShownPopup(const QWindow* window) { return window->type() == Qt::Popup && window->isVisible(); }

bool popupShown() {
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.begin(), windows.end(), isShownPopup);
}

// Closes our popups, as a click outside them does.
void closePopups() {
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (isShownPopup(window))
            window->close();
}

// How long a click waits at most for its release to be delivered (see mouseUp()).
constexpr std::chrono::milliseconds kReleaseBound{300};
// How long aimKeysAt() waits at most for the keyboard focus to move.
constexpr std::chrono::milliseconds kFocusBound{300};

// How long after a hot key's raw press its grabbed press may still come. The server sends both at once;
// the bound only covers the reading of the connection and a busy moment of this thread.
constexpr std::chrono::milliseconds kGrabbedPressBound{500};
// How many presses are remembered to tell one press from the next.
constexpr std::size_t kRememberedPresses = 32;

xcb_window_t rootOf(xcb_connection_t* connection) {
    int screenNumber = 0;
    if (const char* display = std::getenv("DISPLAY")) {
        char* host = nullptr;
        int displayNumber = 0;
        if (xcb_parse_display(display, &host, &displayNumber, &screenNumber) == 0)
            screenNumber = 0;
        std::free(host);
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    xcb_window_t first = it.data != nullptr ? it.data->root : XCB_NONE;
    for (int i = 0; it.rem > 0; xcb_screen_next(&it), ++i)
        if (i == screenNumber)
            return it.data->root;
    return first;
}

}  // namespace

std::unique_ptr<X11Desktop> X11Desktop::open(xcb_connection_t* connection, std::string& whyNot) {
    if (connection == nullptr || xcb_connection_has_error(connection) != 0) {
        whyNot = "no usable X connection";
        return nullptr;
    }
    // Everything the start needs from the server goes out before the first answer is waited for. xcb
    // keeps an extension's answer for the connection; Qt's own XInput answer is not ours to read (it
    // carries a copy of the XInput library of its own).
    xcb_prefetch_extension_data(connection, &xcb_test_id);
    xcb_prefetch_extension_data(connection, &xcb_input_id);
    const xcb_window_t root = rootOf(connection);
    const xcb_get_modifier_mapping_cookie_t modifiersAsked = xcb_get_modifier_mapping(connection);
    const std::optional<xcb_get_keyboard_mapping_cookie_t> keyboardAsked = askKeyboardMap(connection);
    // The last asked is waited for first: once it is in, so are all the others, and this thread is woken
    // once.
    KeyboardMap keyboard;
    const bool keyboardRead = readKeyboardMap(connection, keyboardAsked, keyboard);
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(connection, &xcb_test_id);
    if (xtest == nullptr || xtest->present == 0 || root == XCB_NONE || !keyboardRead) {
        xcb_discard_reply(connection, modifiersAsked.sequence);
        whyNot = xtest == nullptr || xtest->present == 0
                     ? "the X server has no XTEST extension, so no input can be synthesised"
                     : "the X server's screen or keyboard mapping cannot be read";
        return nullptr;
    }
    return std::unique_ptr<X11Desktop>(new X11Desktop(connection, root, std::move(keyboard), modifiersAsked));
}

std::optional<xcb_get_keyboard_mapping_cookie_t> X11Desktop::askKeyboardMap(xcb_connection_t* connection) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (setup == nullptr || setup->max_keycode < setup->min_keycode)
        return std::nullopt;
    return xcb_get_keyboard_mapping(connection, setup->min_keycode,
                                    static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1));
}

bool X11Desktop::readKeyboardMap(xcb_connection_t* connection,
                                 std::optional<xcb_get_keyboard_mapping_cookie_t> asked, KeyboardMap& map) {
    if (!asked)
        return false;
    const Owned<xcb_get_keyboard_mapping_reply_t> reply(
        xcb_get_keyboard_mapping_reply(connection, *asked, nullptr));
    if (reply == nullptr)
        return false;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply.get());
    map.minKeycode = xcb_get_setup(connection)->min_keycode;
    map.perKeycode = reply->keysyms_per_keycode;
    map.keysyms.assign(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(reply.get()));
    return true;
}

X11Desktop::X11Desktop(xcb_connection_t* connection, xcb_window_t root, KeyboardMap keyboard,
                       xcb_get_modifier_mapping_cookie_t modifiers)
    : m_connection(connection), m_root(root), m_keyboard(std::move(keyboard)) {
    findLockMasks(modifiers);
    askRawKeys();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

// XInput 2 raw key events, selected on the root window, come for every key pressed, also while another
// client holds an active grab of the keyboard (a window manager's menu, a full-screen game), where no
// passive grab fires. Without XInput 2.1 or later they are not had, and the hot keys are as the grabs
// make them. The version and the selection are asked for together and read by settleRawKeys().
void X11Desktop::askRawKeys() {
    // Answered already: its query went out with the start's first requests.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(m_connection, &xcb_input_id);
    if (extension == nullptr || extension->present == 0)
        return;
    // Qt has told the server its version on this connection already; the server keeps that one.
    const xcb_input_xi_query_version_cookie_t version = xcb_input_xi_query_version(m_connection, 2, 4);
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t mask;
    } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS};
    const xcb_void_cookie_t selected =
        xcb_input_xi_select_events_checked(m_connection, m_root, 1, &selection.head);
    m_rawKeysAsked = RawKeysAsked{version.sequence, selected, extension->major_opcode};
}

void X11Desktop::settleRawKeys() {
    if (!m_rawKeysAsked)
        return;
    const RawKeysAsked asked = *m_rawKeysAsked;
    m_rawKeysAsked.reset();
    const Owned<xcb_input_xi_query_version_reply_t> version(
        xcb_input_xi_query_version_reply(m_connection, {asked.versionSequence}, nullptr));
    const Owned<xcb_generic_error_t> error(xcb_request_check(m_connection, asked.selection));
    if (error != nullptr)
        return;
    if (version != nullptr && version->major_version == 2 && version->minor_version < 1) {
        // Too old for raw events that come whatever holds the keyboard: the selection is taken back.
        xcb_input_event_mask_t none{XCB_INPUT_DEVICE_ALL_MASTER, 0};
        xcb_input_xi_select_events(m_connection, m_root, 1, &none);
        xcb_flush(m_connection);
        return;
    }
    m_xinputOpcode = asked.opcode;
}

X11Desktop::~X11Desktop() {
    if (m_rawKeysAsked) {
        xcb_discard_reply(m_connection, m_rawKeysAsked->versionSequence);
        xcb_discard_reply(m_connection, m_rawKeysAsked->selection.sequence);
    }
    for (Registration& registration : m_registrations)
        ungrab(registration);
    xcb_flush(m_connection);
}

std::uint16_t X11Desktop::addGlobalAtom(std::string_view text) { return addGlobalAtoms({&text, 1}).front(); }

std::vector<std::uint16_t> X11Desktop::addGlobalAtoms(std::span<const std::string_view> texts) {
    // X atoms are global to the server and stable for a name, as the hot-key ids need. The ids must fit
    // 16 bits; a server that has handed out that many atoms gets ids of a table of our own instead.
    std::vector<xcb_intern_atom_cookie_t> cookies;
    cookies.reserve(texts.size());
    for (const std::string_view text : texts)
        cookies.push_back(
            xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(text.size()), text.data()));
    std::vector<std::uint16_t> atoms;
    atoms.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, cookies[i], nullptr));
        const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        if (atom != XCB_ATOM_NONE && atom < 0xC000) {
            atoms.push_back(static_cast<std::uint16_t>(atom));
            continue;
        }
        auto it = std::find(m_ownAtoms.begin(), m_ownAtoms.end(), texts[i]);
        if (it == m_ownAtoms.end())
            it = m_ownAtoms.insert(m_ownAtoms.end(), std::string(texts[i]));
        atoms.push_back(static_cast<std::uint16_t>(0xC000 + (it - m_ownAtoms.begin())));
    }
    return atoms;
}

std::vector<xcb_keycode_t> X11Desktop::keycodesOf(std::uint32_t keysym) const {
    std::vector<xcb_keycode_t> keycodes;
    if (keysym == 0)
        return keycodes;
    // Column by column: a key that gives the keysym unshifted comes before one that gives it shifted.
    const int per = m_keyboard.perKeycode;
    const int count = per > 0 ? static_cast<int>(m_keyboard.keysyms.size()) / per : 0;
    for (int column = 0; column < per; ++column)
        for (int key = 0; key < count; ++key) {
            if (m_keyboard.keysyms[static_cast<std::size_t>(key * per + column)] != keysym)
                continue;
            const auto code = static_cast<xcb_keycode_t>(m_keyboard.minKeycode + key);
            if (std::find(keycodes.begin(), keycodes.end(), code) == keycodes.end())
                keycodes.push_back(code);
        }
    return keycodes;
}

void X11Desktop::findLockMasks(xcb_get_modifier_mapping_cookie_t asked) {
    m_numLockMask = 0;
    m_scrollLockMask = 0;
    const std::vector<xcb_keycode_t> numLock = keycodesOf(XK_Num_Lock);
    const std::vector<xcb_keycode_t> scrollLock = keycodesOf(XK_Scroll_Lock);
    const Owned<xcb_get_modifier_mapping_reply_t> reply(
        xcb_get_modifier_mapping_reply(m_connection, asked, nullptr));
    if (reply == nullptr)
        return;
    const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(reply.get());
    const int perModifier = reply->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t code = keycodes[modifier * perModifier + i];
            if (code == 0)
                continue;
            const auto mask = static_cast<std::uint16_t>(1u << modifier);
            if (std::find(numLock.begin(), numLock.end(), code) != numLock.end())
                m_numLockMask = mask;
            if (std::find(scrollLock.begin(), scrollLock.end(), code) != scrollLock.end())
                m_scrollLockMask = mask;
        }
    }
    // A lock on Lock or a real modifier would make it part of every hot key's required state.
    const std::uint16_t reserved = XCB_MOD_MASK_LOCK | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL;
    if (m_numLockMask & reserved)
        m_numLockMask = 0;
    if (m_scrollLockMask & reserved)
        m_scrollLockMask = 0;
}

// The lock modifiers of a grab's state in words, for the log: "CapsLock+NumLock", "no lock".
std::string X11Desktop::lockNames(std::uint16_t state) const {
    std::string names;
    const auto add = [&](std::uint16_t mask, const char* name) {
        if (mask != 0 && (state & mask) != 0)
            names += (names.empty() ? "" : "+") + std::string(name);
    };
    add(XCB_MOD_MASK_LOCK, "CapsLock");
    add(m_numLockMask, "NumLock");
    add(m_scrollLockMask, "ScrollLock");
    return names.empty() ? "no lock" : names;
}

std::vector<bool> X11Desktop::grab(std::span<Registration* const> registrations) {
    std::vector<SentGrabs> sent;
    sent.reserve(registrations.size());
    for (Registration* registration : registrations) {
        registration->grabs.clear();
        sent.push_back(sendGrabs(*registration));
    }
    // The first check waits for the server's answers to them all; the others are read at once. All are
    // read before any grab is ended, as a keycode may give two of the keys.
    std::vector<std::pair<GrabOutcome, GrabOutcome>> outcomes;
    outcomes.reserve(registrations.size());
    for (std::size_t i = 0; i < registrations.size(); ++i) {
        GrabOutcome main = checkGrabs(*registrations[i], sent[i].main);
        outcomes.emplace_back(std::move(main), checkGrabs(*registrations[i], sent[i].keypad));
    }
    std::vector<bool> had;
    had.reserve(registrations.size());
    for (std::size_t i = 0; i < registrations.size(); ++i)
        had.push_back(settleGrabs(*registrations[i], sent[i], outcomes[i].first, outcomes[i].second));
    xcb_flush(m_connection);
    return had;
}

X11Desktop::SentGrabs X11Desktop::sendGrabs(const Registration& registration) {
    SentGrabs sent;
    const KeyMap* key = keyMapOf(registration.virtualKey);
    if (key == nullptr) {
        sent.unknownKey = true;
        return sent;
    }
    const std::vector<xcb_keycode_t> mainKeys = keycodesOf(key->keysym);
    if (mainKeys.empty()) {
        sent.missing = true;
        return sent;
    }
    const std::uint16_t base = xModifiers(registration.modifiers);
    const auto send = [&](const std::vector<xcb_keycode_t>& keycodes, const std::vector<std::uint16_t>& locks,
                          std::vector<SentGrab>& into) {
        for (const xcb_keycode_t code : keycodes)
            for (const std::uint16_t lock : locks) {
                const Grab wanted{code, static_cast<std::uint16_t>(base | lock)};
                const auto same = [&](const SentGrab& other) { return other.grab == wanted; };
                if (std::any_of(sent.main.begin(), sent.main.end(), same) ||
                    std::any_of(sent.keypad.begin(), sent.keypad.end(), same))
                    continue;
                // owner_events off: the press goes to the root even when one of our own windows has
                // the focus, so Delete in an edit box stops the clicker instead of deleting.
                into.push_back(
                    {wanted, xcb_grab_key_checked(m_connection, 0, m_root, wanted.state, wanted.keycode,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)});
            }
    };
    send(mainKeys, lockCombinations({XCB_MOD_MASK_LOCK, m_numLockMask, m_scrollLockMask}), sent.main);
    // The keypad key only acts as this key while NumLock is off; with NumLock on it types a digit.
    send(keycodesOf(key->keypadKeysym), lockCombinations({XCB_MOD_MASK_LOCK, m_scrollLockMask}), sent.keypad);
    return sent;
}

X11Desktop::GrabOutcome X11Desktop::checkGrabs(Registration& registration,
                                               const std::vector<SentGrab>& sent) const {
    GrabOutcome outcome;
    for (const SentGrab& grab : sent) {
        const Owned<xcb_generic_error_t> error(xcb_request_check(m_connection, grab.cookie));
        if (error == nullptr) {
            registration.grabs.push_back(grab.grab);
            continue;
        }
        outcome.failed = true;
        // BadAccess: another client holds the key.
        outcome.allTaken = outcome.allTaken && error->error_code == XCB_ACCESS;
        if (outcome.firstError == 0)
            outcome.firstError = error->error_code;
        outcome.failedStates += (outcome.failedStates.empty() ? "" : ", ") + lockNames(grab.grab.state);
    }
    return outcome;
}

bool X11Desktop::settleGrabs(Registration& registration, const SentGrabs& sent, const GrabOutcome& main,
                             const GrabOutcome& keypad) {
    if (sent.unknownKey)
        return false;
    const std::string name(keyName(registration.virtualKey));
    // One report for the key, naming it and the lock states whose grab failed.
    const auto reportFailure = [&](const GrabOutcome& outcome, const std::string& keyWords, bool keypadKey) {
        report(
            {Failure::Call::RegisterHotKey, registration.virtualKey, outcome.allTaken, outcome.firstError,
             "hot key " + keyWords +
                 (outcome.allTaken ? ": another X client holds it (BadAccess)"
                                   : ": the grab failed with X error " + std::to_string(outcome.firstError)) +
                 " with " + outcome.failedStates,
             false, keypadKey});
    };
    if (sent.missing) {
        report({Failure::Call::RegisterHotKey, registration.virtualKey, false, 0,
                "hot key " + name + ": no key of the keyboard map gives it (keysym " +
                    keyMapOf(registration.virtualKey)->keysymName + ")",
                true});
        return false;
    }
    if (main.failed) {
        // The keypad key is had only with the main key: it goes too, and its failure is not told.
        reportFailure(main, name, false);
        ungrab(registration);
        return false;
    }
    // Another client holding the keypad key takes nothing from the main key (its failure goes to the log
    // only).
    if (keypad.failed)
        reportFailure(keypad, "keypad " + name, true);
    return true;
}

void X11Desktop::ungrab(Registration& registration) {
    for (const Grab& grab : registration.grabs) {
        const bool heldByAnother =
            std::any_of(m_registrations.begin(), m_registrations.end(), [&](const auto& r) {
                return &r != &registration &&
                       std::find(r.grabs.begin(), r.grabs.end(), grab) != r.grabs.end();
            });
        if (!heldByAnother)
            xcb_ungrab_key(m_connection, grab.keycode, m_root, grab.state);
    }
    registration.grabs.clear();
}

bool X11Desktop::registerHotKey(HotKeyReceiver& receiver, std::int32_t id, std::uint32_t modifiers,
                                std::uint32_t virtualKey) {
    const HotKey key{id, modifiers, virtualKey};
    return registerHotKeys(receiver, {&key, 1}).front();
}

std::vector<bool> X11Desktop::registerHotKeys(HotKeyReceiver& receiver, std::span<const HotKey> keys) {
    std::vector<bool> had;
    had.reserve(keys.size());
    // A key asked for twice waits for the outcome of its first asking: the keys go in runs without a
    // repeated one, each run's grabs in one exchange.
    const auto sameKey = [](const HotKey& a, const HotKey& b) {
        return a.virtualKey == b.virtualKey && a.modifiers == b.modifiers;
    };
    for (std::size_t begin = 0; begin < keys.size();) {
        std::size_t end = begin + 1;
        while (end < keys.size() && std::none_of(keys.begin() + static_cast<std::ptrdiff_t>(begin),
                                                 keys.begin() + static_cast<std::ptrdiff_t>(end),
                                                 [&](const HotKey& key) { return sameKey(key, keys[end]); }))
            ++end;
        const std::vector<bool> run = registerDistinct(receiver, keys.subspan(begin, end - begin));
        had.insert(had.end(), run.begin(), run.end());
        begin = end;
    }
    return had;
}

std::vector<bool> X11Desktop::registerDistinct(HotKeyReceiver& receiver, std::span<const HotKey> keys) {
    std::vector<bool> had(keys.size(), false);
    const std::size_t known = m_registrations.size();
    std::vector<std::size_t> grabbed;        // the keys to grab, by their place in keys
    std::vector<std::size_t> registrations;  // and their registrations, by their place in m_registrations
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const HotKey& key = keys[i];
        // Grabs are per client, and this process is one client: a key that another window of ours holds
        // is as taken as one held by another program.
        const auto other = std::find_if(
            m_registrations.begin(), m_registrations.begin() + static_cast<std::ptrdiff_t>(known),
            [&](const Registration& r) {
                return r.virtualKey == key.virtualKey && r.modifiers == key.modifiers;
            });
        if (other == m_registrations.begin() + static_cast<std::ptrdiff_t>(known)) {
            m_registrations.push_back({&receiver, key.id, key.modifiers, key.virtualKey, {}});
            grabbed.push_back(i);
            registrations.push_back(m_registrations.size() - 1);
        } else if (other->receiver == &receiver && other->id == key.id) {
            // The same key asked again: had already, or lost in a change of the keyboard mapping (the
            // registration stays, and each further change tries it again), and tried once more now.
            if (!other->grabs.empty()) {
                had[i] = true;
                continue;
            }
            grabbed.push_back(i);
            registrations.push_back(static_cast<std::size_t>(other - m_registrations.begin()));
        } else {
            report({Failure::Call::RegisterHotKey, key.virtualKey, true, 0,
                    "hot key " + std::string(keyName(key.virtualKey)) +
                        ": held by another window of this program"});
        }
    }
    std::vector<Registration*> toGrab;
    toGrab.reserve(registrations.size());
    for (const std::size_t index : registrations)
        toGrab.push_back(&m_registrations[index]);
    const std::vector<bool> grabs = grab(toGrab);
    // A new registration whose key was not had is dropped; the new ones are the last, in order.
    for (std::size_t n = grabbed.size(); n-- > 0;) {
        had[grabbed[n]] = grabs[n];
        if (!grabs[n] && registrations[n] >= known)
            m_registrations.erase(m_registrations.begin() + static_cast<std::ptrdiff_t>(registrations[n]));
    }
    return had;
}

void X11Desktop::releaseHotKeys(HotKeyReceiver& receiver) {
    for (Registration& registration : m_registrations)
        if (registration.receiver == &receiver)
            ungrab(registration);
    std::erase_if(m_registrations, [&](const Registration& r) { return r.receiver == &receiver; });
    std::erase_if(m_throughGrabs, [&](const auto& entry) { return entry.first == &receiver; });
    xcb_flush(m_connection);
}

void X11Desktop::setThroughGrabs(HotKeyReceiver& receiver, std::int32_t id, bool on) {
    const std::pair<HotKeyReceiver*, std::int32_t> entry{&receiver, id};
    const auto it = std::find(m_throughGrabs.begin(), m_throughGrabs.end(), entry);
    if (on && it == m_throughGrabs.end())
        m_throughGrabs.push_back(entry);
    else if (!on && it != m_throughGrabs.end())
        m_throughGrabs.erase(it);
}

void X11Desktop::remap(bool keyboardChanged) {
    const std::optional<xcb_get_keyboard_mapping_cookie_t> keyboardAsked =
        keyboardChanged ? askKeyboardMap(m_connection) : std::nullopt;
    const xcb_get_modifier_mapping_cookie_t modifiersAsked = xcb_get_modifier_mapping(m_connection);
    if (keyboardChanged)
        readKeyboardMap(m_connection, keyboardAsked, m_keyboard);  // a map that cannot be read keeps the last
    for (Registration& registration : m_registrations)
        ungrab(registration);
    findLockMasks(modifiersAsked);
    // A key that the new mapping lacks, or gives to a keycode someone else holds, is lost (reported)
    // until the next change, or until it is registered again.
    std::vector<Registration*> all;
    all.reserve(m_registrations.size());
    for (Registration& registration : m_registrations)
        all.push_back(&registration);
    grab(all);
}

const X11Desktop::Registration* X11Desktop::registrationFor(xcb_keycode_t keycode,
                                                            std::uint16_t state) const {
    const Grab pressed{keycode, state};
    for (const Registration& registration : m_registrations)
        if (std::find(registration.grabs.begin(), registration.grabs.end(), pressed) !=
            registration.grabs.end())
            return &registration;
    return nullptr;
}

bool X11Desktop::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_GE_GENERIC) {
        settleRawKeys();
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
        if (m_xinputOpcode == 0 || generic->extension != m_xinputOpcode ||
            generic->event_type != XCB_INPUT_RAW_KEY_PRESS)
            return false;
        rawKeyPress(*reinterpret_cast<const xcb_input_raw_key_press_event_t*>(event));
        return true;  // selected by us alone
    }
    if (type == XCB_MAPPING_NOTIFY) {
        const auto* mapping = reinterpret_cast<const xcb_mapping_notify_event_t*>(event);
        if (mapping->request != XCB_MAPPING_POINTER)
            remap(mapping->request == XCB_MAPPING_KEYBOARD);
        return false;  // Qt keeps its own keymap up to date too
    }
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
    if (key->event != m_root)
        return popupKey(type, *key);
    // The pointer-button bits of the state play no part in a key grab.
    const Registration* registration = registrationFor(key->detail, key->state & 0xff);
    if (registration == nullptr)
        return false;
    if (type == XCB_KEY_PRESS) {
        // The passive grab made the keyboard ours until the key goes up: while the player still holds
        // it, the keys the handler synthesises would come back to us instead of reaching the focused
        // window. The release then goes to that window, which never saw the press.
        xcb_ungrab_keyboard(m_connection, key->time);
        xcb_flush(m_connection);
        if (firstComing({key->detail, key->time}))
            queue(*registration, false);
    }
    return true;
}

// A press of a hot key as the keyboard gave it, whoever holds the keyboard. The grab's own press of it
// follows at once, unless another client holds the keyboard: then a key set through grabs acts on this
// one, and any other is reported as kept from us (it reached that client instead).
void X11Desktop::rawKeyPress(const xcb_input_raw_key_press_event_t& raw) {
    const auto keycode = static_cast<xcb_keycode_t>(raw.detail);
    const bool grabbed = std::any_of(m_registrations.begin(), m_registrations.end(), [&](const auto& r) {
        return std::any_of(r.grabs.begin(), r.grabs.end(),
                           [&](const Grab& g) { return g.keycode == keycode; });
    });
    if (!grabbed)
        return;  // only the hot keys cost a round trip
    // Raw events carry no modifiers: those held now are those of the press (Shift+Delete is no hot key).
    const Owned<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr));
    if (pointer == nullptr)
        return;
    const Registration* registration = registrationFor(keycode, pointer->mask & 0xff);
    if (registration == nullptr)
        return;
    const Press press{keycode, raw.time};
    if (std::find(m_pressesCome.begin(), m_pressesCome.end(), press) != m_pressesCome.end())
        return;
    const std::pair<HotKeyReceiver*, std::int32_t> key{registration->receiver, registration->id};
    if (std::find(m_throughGrabs.begin(), m_throughGrabs.end(), key) != m_throughGrabs.end()) {
        firstComing(press);
        queue(*registration, true);
        return;
    }
    m_pressesAwaited.push_back({press, registration->virtualKey});
    QTimer::singleShot(kGrabbedPressBound, &m_deliveries, [this, press] { pressKept(press); });
}

// The first coming of a press (by its raw event or its grab) is remembered; false for a later one.
bool X11Desktop::firstComing(Press press) {
    std::erase_if(m_pressesAwaited, [&](const AwaitedPress& awaited) { return awaited.press == press; });
    if (std::find(m_pressesCome.begin(), m_pressesCome.end(), press) != m_pressesCome.end())
        return false;
    m_pressesCome.push_back(press);
    if (m_pressesCome.size() > kRememberedPresses)
        m_pressesCome.erase(m_pressesCome.begin());
    return true;
}

void X11Desktop::pressKept(Press press) {
    const auto it = std::find_if(m_pressesAwaited.begin(), m_pressesAwaited.end(),
                                 [&](const AwaitedPress& awaited) { return awaited.press == press; });
    if (it == m_pressesAwaited.end())
        return;
    const std::uint32_t virtualKey = it->virtualKey;
    m_pressesAwaited.erase(it);
    report({Failure::Call::HotKeyBlocked, virtualKey, false, 0,
            "hot key " + std::string(keyName(virtualKey)) +
                " was pressed while another X client held the keyboard: it did not act"});
}

// A popup of ours (a context menu) grabs the keyboard while it is open, and while it does the passive
// grabs on the root never fire: a hot key would go to the popup and be lost. It is recognised here
// instead; the popup closes, as a click outside it would close it, and the key acts.
bool X11Desktop::popupKey(std::uint8_t type, const xcb_key_press_event_t& key) {
    if (type == XCB_KEY_RELEASE) {
        // The release of a key taken from a popup goes nowhere either.
        const auto taken = std::find(m_keysTakenFromPopups.begin(), m_keysTakenFromPopups.end(), key.detail);
        if (taken == m_keysTakenFromPopups.end())
            return false;
        m_keysTakenFromPopups.erase(taken);
        return true;
    }
    if (!popupShown())
        return false;
    const Registration* registration = registrationFor(key.detail, key.state & 0xff);
    if (registration == nullptr)
        return false;
    if (std::find(m_keysTakenFromPopups.begin(), m_keysTakenFromPopups.end(), key.detail) ==
        m_keysTakenFromPopups.end())
        m_keysTakenFromPopups.push_back(key.detail);
    if (firstComing({key.detail, key.time}))
        queue(*registration, true);
    return true;
}

void X11Desktop::queue(const Registration& registration, bool closingPopups) {
    HotKeyReceiver* receiver = registration.receiver;
    const std::int32_t id = registration.id;
    QMetaObject::invokeMethod(
        &m_deliveries,
        [this, receiver, id, closingPopups] {
            if (closingPopups)
                closePopups();
            deliver(receiver, id);
        },
        Qt::QueuedConnection);
}

void X11Desktop::deliver(HotKeyReceiver* receiver, std::int32_t id) {
    // The receiver may have gone (released its keys) since the press was queued.
    const bool stillRegistered =
        std::any_of(m_registrations.begin(), m_registrations.end(),
                    [&](const auto& r) { return r.receiver == receiver && r.id == id; });
    if (stillRegistered)
        receiver->hotKey(id);
}

std::optional<Point> X11Desktop::cursorPos() {
    const Owned<xcb_query_pointer_reply_t> reply(
        xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr));
    if (reply == nullptr)
        return std::nullopt;
    return Point{reply->root_x, reply->root_y};
}

void X11Desktop::setCursorPos(Point position) {
    // A warp, applied at once. The server moves the pointer at once for an XTest motion too, even while
    // a window manager holds the pointer's events: neither keeps a held release where its click was
    // made. mouseUp() waits for the release instead.
    xcb_warp_pointer(m_connection, XCB_NONE, m_root, 0, 0, 0, 0, toCoordinate(position.x),
                     toCoordinate(position.y));
    xcb_flush(m_connection);
}

bool X11Desktop::fakeInput(std::uint8_t type, std::uint8_t detail, std::uint32_t virtualKey,
                           const char* what) {
    const xcb_void_cookie_t cookie =
        xcb_test_fake_input_checked(m_connection, type, detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    const Owned<xcb_generic_error_t> error(xcb_request_check(m_connection, cookie));
    if (error == nullptr)
        return true;
    report({Failure::Call::Input, virtualKey, false, error->error_code,
            std::string("xcb_test_fake_input (") + what + ", detail " + std::to_string(detail) +
                ") failed with X error " + std::to_string(error->error_code)});
    return false;
}

void X11Desktop::fakeKey(std::uint8_t type, std::uint32_t virtualKey) {
    const bool press = type == XCB_KEY_PRESS;
    const auto withheld = std::find(m_keysWithheld.begin(), m_keysWithheld.end(), virtualKey);
    if (!press && withheld != m_keysWithheld.end()) {
        m_keysWithheld.erase(withheld);
        return;
    }
    const KeyMap* key = keyMapOf(virtualKey);
    const std::vector<xcb_keycode_t> keycodes =
        key != nullptr ? keycodesOf(key->keysym) : std::vector<xcb_keycode_t>{};
    if (keycodes.empty()) {
        report({Failure::Call::Input, virtualKey, false, 0,
                "no keycode of the keyboard mapping gives the key " + std::to_string(virtualKey) +
                    (key != nullptr ? " (keysym " + std::to_string(key->keysym) + ")" : std::string()) +
                    ": it was not sent"});
        return;
    }
    // A popup of ours (a context menu) holds the keyboard while it is open: the key would go to it. A
    // key that is one of our hot keys goes to our grab, whatever window has the focus.
    const bool hotKey = std::any_of(m_registrations.begin(), m_registrations.end(), [&](const auto& r) {
        return r.virtualKey == virtualKey && r.modifiers == modifier::kNone && !r.grabs.empty();
    });
    if (press && !hotKey && (popupShown() || keysReachNoOtherProgram())) {
        if (withheld == m_keysWithheld.end())
            m_keysWithheld.push_back(virtualKey);
        report({Failure::Call::OwnWindow, virtualKey, false, 0,
                "key " + std::to_string(virtualKey) +
                    " not sent: the keyboard focus is in this program's own window, or in none"});
        return;
    }
    // A hot key pressed a moment ago may have grabbed the keyboard before its press reached the event
    // filter (a timer ran first): end that grab too, or the key would come back to us.
    if (press)
        xcb_ungrab_keyboard(m_connection, XCB_CURRENT_TIME);
    fakeInput(type, keycodes.front(), virtualKey, press ? "key press" : "key release");
    xcb_flush(m_connection);
}

void X11Desktop::keyDown(std::uint32_t virtualKey) { fakeKey(XCB_KEY_PRESS, virtualKey); }

void X11Desktop::keyUp(std::uint32_t virtualKey) { fakeKey(XCB_KEY_RELEASE, virtualKey); }

void X11Desktop::mouseDown(MouseButton button) {
    const bool left = button == MouseButton::Left;
    const Owned<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr));
    const xcb_window_t under = pointer != nullptr ? pointer->child : xcb_window_t{XCB_NONE};
    if (popupShown() || (under != XCB_NONE && ours(under))) {
        if (std::find(m_buttonsWithheld.begin(), m_buttonsWithheld.end(), button) == m_buttonsWithheld.end())
            m_buttonsWithheld.push_back(button);
        report({Failure::Call::OwnWindow, 0, false, 0,
                std::string(left ? "left" : "right") +
                    " click not sent: a window of this program lies under the pointer" +
                    (pointer != nullptr
                         ? " at " + std::to_string(pointer->root_x) + "," + std::to_string(pointer->root_y)
                         : std::string())});
        return;
    }
    fakeInput(XCB_BUTTON_PRESS, left ? XCB_BUTTON_INDEX_1 : XCB_BUTTON_INDEX_3, 0,
              left ? "left button press" : "right button press");
    xcb_flush(m_connection);
}

void X11Desktop::mouseUp(MouseButton button) {
    const auto withheld = std::find(m_buttonsWithheld.begin(), m_buttonsWithheld.end(), button);
    if (withheld != m_buttonsWithheld.end()) {
        m_buttonsWithheld.erase(withheld);
        return;
    }
    const bool left = button == MouseButton::Left;
    if (fakeInput(XCB_BUTTON_RELEASE, left ? XCB_BUTTON_INDEX_1 : XCB_BUTTON_INDEX_3, 0,
                  left ? "left button release" : "right button release")) {
        xcb_flush(m_connection);
        awaitRelease(left ? XCB_BUTTON_MASK_1 : XCB_BUTTON_MASK_3);
    }
}

xcb_atom_t X11Desktop::atom(const char* name) {
    const Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t X11Desktop::topLevelOf(xcb_window_t window) {
    for (int depth = 0; depth < 64 && window != XCB_NONE && window != m_root; ++depth) {
        const Owned<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
        if (tree == nullptr)
            return XCB_NONE;
        if (tree->parent == m_root)
            return window;
        window = tree->parent;
    }
    return XCB_NONE;
}

xcb_window_t X11Desktop::topLevelAt(Point position) {
    const Owned<xcb_translate_coordinates_reply_t> reply(xcb_translate_coordinates_reply(
        m_connection,
        xcb_translate_coordinates(m_connection, m_root, m_root, toCoordinate(position.x),
                                  toCoordinate(position.y)),
        nullptr));
    return reply != nullptr ? reply->child : xcb_window_t{XCB_NONE};
}

bool X11Desktop::ours(xcb_window_t topLevel) {
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->handle() != nullptr && window->isVisible() &&
            topLevelOf(static_cast<xcb_window_t>(window->winId())) == topLevel)
            return true;
    return false;
}

bool X11Desktop::keysReachNoOtherProgram() {
    const Owned<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    if (focus == nullptr || focus->focus == XCB_NONE)
        return true;
    // With the focus on the root, or following the pointer, keys go to the window under the pointer.
    xcb_window_t topLevel = XCB_NONE;
    if (focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT || focus->focus == m_root) {
        const Owned<xcb_query_pointer_reply_t> pointer(
            xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr));
        topLevel = pointer != nullptr ? pointer->child : xcb_window_t{XCB_NONE};
        if (topLevel == XCB_NONE)
            return focus->focus == m_root;  // the root itself: a program listening there gets them
    } else {
        topLevel = topLevelOf(focus->focus);
    }
    return topLevel == XCB_NONE || ours(topLevel);
}

xcb_window_t X11Desktop::clientOf(xcb_window_t topLevel) {
    const xcb_atom_t wmState = atom("WM_STATE");
    if (wmState == XCB_ATOM_NONE)
        return topLevel;
    // A manager's frame holds the client a level or two down.
    std::vector<xcb_window_t> level{topLevel};
    for (int depth = 0; depth < 3 && !level.empty(); ++depth) {
        std::vector<xcb_window_t> next;
        for (const xcb_window_t window : level) {
            const Owned<xcb_get_property_reply_t> state(xcb_get_property_reply(
                m_connection, xcb_get_property(m_connection, 0, window, wmState, XCB_ATOM_ANY, 0, 0),
                nullptr));
            if (state != nullptr && state->type != XCB_ATOM_NONE)
                return window;
            const Owned<xcb_query_tree_reply_t> tree(
                xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
            if (tree == nullptr)
                continue;
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            next.insert(next.end(), children, children + xcb_query_tree_children_length(tree.get()));
        }
        level = std::move(next);
    }
    return topLevel;
}

bool X11Desktop::managerActivatesWindows() {
    const xcb_atom_t supported = atom("_NET_SUPPORTED"), active = atom("_NET_ACTIVE_WINDOW");
    if (supported == XCB_ATOM_NONE || active == XCB_ATOM_NONE)
        return false;
    const Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, m_root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (reply == nullptr || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(atoms, atoms + count, active) != atoms + count;
}

bool X11Desktop::aimKeysAt(Point target, std::uint32_t virtualKey) {
    if (!keysReachNoOtherProgram())
        return true;
    const xcb_window_t topLevel = topLevelAt(target);
    const auto refuse = [&](const std::string& why) {
        report({Failure::Call::OwnWindow, virtualKey, false, 0,
                "keys cannot reach the window at " + std::to_string(target.x) + "," +
                    std::to_string(target.y) + ": " + why});
        return false;
    };
    if (topLevel == XCB_NONE)
        return refuse("no window lies there");
    if (ours(topLevel))
        return refuse("a window of this program lies there");
    const xcb_window_t client = clientOf(topLevel);
    const auto focusMoved = [&](std::chrono::milliseconds bound) {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        for (;;) {
            if (!keysReachNoOtherProgram())
                return true;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };
    // A window manager is asked, as a pager or a task bar asks it: it focuses and raises the window as
    // a click on it would, which the craft-all click does a moment later anyway.
    if (client != topLevel && managerActivatesWindows()) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = client;
        message.type = atom("_NET_ACTIVE_WINDOW");
        message.data.data32[0] = 2;  // the source: a pager, acting for the user
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(m_connection);
        if (focusMoved(kFocusBound))
            return true;
    }
    const Owned<xcb_generic_error_t> error(xcb_request_check(
        m_connection,
        xcb_set_input_focus_checked(m_connection, XCB_INPUT_FOCUS_PARENT, client, XCB_CURRENT_TIME)));
    if (error != nullptr)
        return refuse("xcb_set_input_focus failed with X error " + std::to_string(error->error_code));
    if (!focusMoved(kFocusBound))
        return refuse("the window did not take the keyboard focus");
    return true;
}

// A window manager holds the pointer's events for a moment when a button goes down on a window (a
// synchronous grab, to focus and raise it), and the click's release waits with them. A move sent
// meanwhile would carry the release along, and key 1 (the keyboard is not held) would reach the game
// before it, with the button still down. The server shows the button down until it has delivered the
// release: wait for that, a moment at most (a button the player holds down stays down).
void X11Desktop::awaitRelease(std::uint16_t buttonMask) {
    const auto deadline = std::chrono::steady_clock::now() + kReleaseBound;
    for (;;) {
        const Owned<xcb_query_pointer_reply_t> reply(
            xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr));
        if (reply == nullptr || (reply->mask & buttonMask) == 0 ||
            std::chrono::steady_clock::now() >= deadline)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void X11Desktop::sleep(std::chrono::milliseconds duration) {
    if (duration.count() > 0)
        std::this_thread::sleep_for(duration);
}

// To the microsecond, on the clock itself.
void X11Desktop::sleepUntil(Clock::time_point deadline) { std::this_thread::sleep_until(deadline); }

}  // namespace desktop
