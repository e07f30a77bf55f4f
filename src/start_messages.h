#pragma once
// What the program says on standard error while it starts, beyond Qt's own: a display it cannot find,
// and a window system that cannot be opened, each in one line.

namespace start_messages {

// The exit status when no window system can be opened.
inline constexpr int kNoWindowSystem = 2;

// Qt's messages, the desktop back end's failures among them, go to standard error as "category: text",
// on Windows too, where Qt hands the messages of a program without a console to the debugger, and on a
// Linux desktop whose Qt would write them to the journal; nothing is written to a file. Before the
// QApplication is made.
void toStandardError();

// Whether a display could be reachable: on Linux without QT_QPA_PLATFORM, DISPLAY or WAYLAND_DISPLAY
// must be set, or Qt aborts with a long message. Where it cannot, says so in one line, naming the
// program as it was started (argv[0]).
bool displayReachable(const char* program);

// While Qt opens the window system it may only warn, or give up: with no platform that can start (no
// compositor at WAYLAND_DISPLAY, no plug-in for it) it prints several lines and aborts. From
// holdWhileOpening() to showHeld() its messages are held back: on success showHeld() shows them as
// usual, on failure the first says why, in one line, and the program ends with kNoWindowSystem.
void holdWhileOpening();
void showHeld();

}  // namespace start_messages
