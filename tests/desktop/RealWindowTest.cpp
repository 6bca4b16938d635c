// The window layer against a real X11 desktop: run by on-x11-desktop.

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "app/Application.h"
#include "app/Forms.h"

using namespace tidewatch;
using namespace tidewatch::win;

namespace {

// The X11 connection Qt's application itself uses, so requests go to the same display.
xcb_connection_t* Connection() {
  return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t Atom(const std::string& name) {
  // only_if_exists is 0, so the atom is created when missing; the reply is released with free, as
  // xcb replies are.
  auto* reply = xcb_intern_atom_reply(
      Connection(),
      xcb_intern_atom(Connection(), 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
      nullptr);
  // A failed request yields XCB_ATOM_NONE.
  const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

bool HasNetState(QWidget* window, const std::string& state) {
  const xcb_atom_t wanted = Atom(state);
  // Asks for up to 64 atoms of the window's _NET_WM_STATE; a missing property or a failed request
  // reads as not set.
  auto* reply = xcb_get_property_reply(
      Connection(),
      xcb_get_property(Connection(), 0, static_cast<xcb_window_t>(window->winId()),
                       Atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64),
      nullptr);
  bool found = false;
  if (reply != nullptr) {
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    // The value length is in bytes, hence the division by the atom size.
    const int count = xcb_get_property_value_length(reply) / static_cast<int>(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i) found = found || atoms[i] == wanted;
    std::free(reply);
  }
  return found;
}

// Gives the desktop up to five seconds to do what was asked of it.
bool Eventually(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    // The event loop runs between polls so the layer takes in what the desktop did; one last check
    // follows the deadline.
    Application->ProcessMessages();
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return condition();
}

class RealWindowTest : public testing::Test {
 protected:
  // Each test starts with a shown 300 by 200 main form that the desktop has exposed, and the
  // destructor clears the main form again.
  RealWindowTest() {
    form.SetClientSize(300, 200);
    Application->SetMainForm(&form);
    form.Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.Widget()));
  }
  ~RealWindowTest() override { Application->SetMainForm(nullptr); }

  TForm form{nullptr};
};

}  // namespace

TEST_F(RealWindowTest, HidingTheApplicationWindowTakesTheMainFormOffTheTaskbar) {
  // Hiding the application's window has the layer mark the main form to skip the taskbar; showing
  // it again clears the mark.
  ShowWindow(Application->Handle(), SW_HIDE);
  EXPECT_TRUE(Eventually([&] { return HasNetState(form.Widget(), "_NET_WM_STATE_SKIP_TASKBAR"); }));
  ShowWindow(Application->Handle(), SW_SHOW);
  EXPECT_TRUE(
      Eventually([&] { return !HasNetState(form.Widget(), "_NET_WM_STATE_SKIP_TASKBAR"); }));
}

TEST_F(RealWindowTest, AWindowTheDesktopMinimisesIsIconicInTheLayer) {
  // What a taskbar or a minimise key does: ask the window manager to iconify.
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = static_cast<xcb_window_t>(form.Widget()->winId());
  event.type = Atom("WM_CHANGE_STATE");
  event.data.data32[0] = 3;  // IconicState
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root;
  // Sent to the root window with the substructure masks, the way a client message meant for the
  // window manager is sent, not to the form itself.
  xcb_send_event(Connection(), 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
  xcb_flush(Connection());
  EXPECT_TRUE(Eventually([&] { return IsIconic(form.Handle()); }));

  // Restoring through the layer must reach the real window too.
  ShowWindow(form.Handle(), SW_RESTORE);
  EXPECT_TRUE(Eventually([&] { return !form.Widget()->isMinimized(); }));
  EXPECT_FALSE(IsIconic(form.Handle()));
}
