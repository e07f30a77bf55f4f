// Holds keys as another program does (a screenshot tool, a desktop's global shortcut, a second copy of
// this program): a passive grab on the root window for each key without modifiers, kept until standard
// input ends (or the process is killed). Prints one line per key once the grabs stand:
//
//   held <keysym name>     or     taken <keysym name>   (someone else already holds it)
//
// Usage: xholdkey [--display NAME] KEY...   (KEY: Insert, Prior, Next, Delete, Home, a character, 0x<hex>)
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "x_input_tools.h"

int main(int argc, char* argv[]) {
    const char* displayName = nullptr;
    std::vector<std::string> keys;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--display" && i + 1 < argc)
            displayName = argv[++i];
        else
            keys.push_back(arg);
    }
    if (keys.empty()) {
        std::fputs("usage: xholdkey [--display NAME] KEY...\n", stderr);
        return 2;
    }
    std::optional<xtools::Display> display = xtools::openDisplay(displayName);
    if (!display) {
        std::fprintf(stderr, "xholdkey: cannot open display %s\n",
                     displayName != nullptr ? displayName : "(DISPLAY)");
        return 1;
    }
    xcb_connection_t* connection = display->connection;
    xcb_key_symbols_t* keySymbols = xcb_key_symbols_alloc(connection);
    int status = 0;
    for (const std::string& name : keys) {
        const std::optional<std::uint32_t> keysym = xtools::keysymOf(name);
        xcb_keycode_t* codes = keysym ? xcb_key_symbols_get_keycode(keySymbols, *keysym) : nullptr;
        const xcb_keycode_t code = codes != nullptr ? codes[0] : xcb_keycode_t{XCB_NO_SYMBOL};
        std::free(codes);
        if (code == XCB_NO_SYMBOL) {
            std::fprintf(stderr, "xholdkey: no key for '%s' on this keyboard\n", name.c_str());
            status = 1;
            continue;
        }
        xcb_generic_error_t* error =
            xcb_request_check(connection, xcb_grab_key_checked(connection, 1, display->screen->root, 0, code,
                                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::printf("%s %s\n", error == nullptr ? "held" : "taken", xtools::keysymName(*keysym).c_str());
        std::free(error);
    }
    std::fflush(stdout);
    xcb_key_symbols_free(keySymbols);
    // Until standard input ends; the server drops the grabs with the connection.
    char buffer[64];
    while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
    xcb_disconnect(connection);
    return status;
}
