/*
 * Adds or removes a window's entry in the X11 task list through the _NET_WM_STATE_SKIP_TASKBAR
 * state. SetTaskbarEntry does nothing unless the application runs on X11 and both atoms can be
 * interned. While the window is visible, it also asks the window manager through a client message.
 * In every case it rewrites the window's own state property, and it flushes both requests
 * together.
 */
#include "platform/win/Taskbar.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <vector>

namespace tidewatch {

namespace {

// Interns the atom with only_if_exists set to 0, so a missing atom is created. A failed reply
// gives XCB_ATOM_NONE, which makes the caller return early.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const auto cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

void WriteState(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t state,
                xcb_atom_t skip, bool shown) {
  std::vector<xcb_atom_t> atoms;
  // Reads up to 64 32-bit values of the current state list, starting at offset 0. A missing
  // property leaves the list empty.
  const auto cookie = xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 64);
  if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr)) {
    const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) / static_cast<int>(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i) {
      if (values[i] != skip) atoms.push_back(values[i]);
    }
    std::free(reply);
  }
  // Every copy of the skip atom was dropped above, and one is added back only when hidden, so
  // repeated calls never duplicate it. Example: [ABOVE, SKIP] with shown true becomes [ABOVE];
  // [ABOVE] with shown false becomes [ABOVE, SKIP].
  if (!shown) atoms.push_back(skip);
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32,
                      static_cast<std::uint32_t>(atoms.size()), atoms.data());
}

void AskWindowManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t state,
                      xcb_atom_t skip, bool shown) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  // The request goes to the first screen's root window with the substructure masks, where a window
  // manager takes state requests for mapped windows.
  const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = state;
  event.data.data32[0] = shown ? 0 : 1;  // _NET_WM_STATE_REMOVE / _ADD
  event.data.data32[1] = skip;
  event.data.data32[3] = 1;  // from a normal application
  xcb_send_event(connection, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
}

}  // namespace

void SetTaskbarEntry(QWidget* window, bool shown) {
  auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 == nullptr || window == nullptr) return;
  xcb_connection_t* connection = x11->connection();
  const auto id = static_cast<xcb_window_t>(window->winId());
  const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
  const xcb_atom_t skip = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
  if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE) return;
  // A hidden window gets only the property, which keeps the state on the window until it is
  // mapped.
  if (window->isVisible()) AskWindowManager(connection, id, state, skip, shown);
  WriteState(connection, id, state, skip, shown);
  xcb_flush(connection);
}

}  // namespace tidewatch
