/*
 * Tests the hook chain that acClasses puts around a form's window procedure, using THookProbe
 * hooks that log a before line and an after line for each message. HookTest's form answers
 * WM_GETTEXTLENGTH with 4 for its caption "Form". Ask clears the log and sends that message, so
 * each expectation reads one message's path through the chain. Tests cover hook order, removal,
 * handled messages, a hook deleted in mid-message, exceptions, caption-change notices, window
 * recreation and the owner and utility-window rules.
 */
#include "desktop/acClasses.h"

#include <gtest/gtest.h>

#include "app/Forms.h"
#include "app/SysUtils.h"
#include "desktop/HookProbe.h"
#include "support/Fakes.h"

using namespace tidewatch;
using namespace tidewatch::win;

namespace {

// A form captioned "Form", whose own procedure answers WM_GETTEXTLENGTH with 4.
class HookTest : public testing::Test {
 protected:
  HookTest() { form.SetCaption("Form"); }
  // Every hook gets the form as its owner and writes to the fixture's shared log.
  THookProbe* Hook(const std::string& name) { return new THookProbe(&form, name, &log); }
  LRESULT Ask() {
    log.clear();
    return SendMessage(form.Handle(), WM_GETTEXTLENGTH, 0, 0);
  }
  using Log = std::vector<std::string>;

  TForm form{nullptr};
  Log log;
};

}  // namespace

TEST_F(HookTest, TheNewestHookSeesAMessageFirstAndLastAndTheFormAnswersBetween) {
  Hook("older");
  Hook("newer");
  EXPECT_EQ(Ask(), 4);
  // Each hook wraps the ones installed before it. The newest runs its before step first and its
  // after step last, and the after steps see the result 4.
  EXPECT_EQ(log, (Log{"newer before", "older before", "older after 4", "newer after 4"}));
}

TEST_F(HookTest, DestroyingHooksLeavesTheRestChainedAndTheLastPutsTheFormsProcedureBack) {
  const WNDPROC own = GetWindowProc(form.Handle());
  THookProbe* older = Hook("older");
  THookProbe* newer = Hook("newer");
  // Deleting the older, inner hook leaves the newer one still reaching the form.
  delete older;
  EXPECT_EQ(Ask(), 4);
  EXPECT_EQ(log, (Log{"newer before", "newer after 4"}));
  delete newer;
  // Removing the last hook puts the form's own window procedure back.
  EXPECT_EQ(GetWindowProc(form.Handle()), own);
  EXPECT_EQ(Ask(), 4);
  EXPECT_TRUE(log.empty());
}

TEST_F(HookTest, AHandledMessageSkipsTheFormButNotTheAfterStep) {
  Hook("older");
  THookProbe* newer = Hook("newer");
  // Setting handled keeps the message from the older hook and the form. The newer hook's after
  // step still runs on the result 42, and it can change that result, as the 7 below shows.
  newer->Before = [](TMessage& msg, bool& handled) {
    handled = true;
    msg.Result = 42;
  };
  EXPECT_EQ(Ask(), 42);
  EXPECT_EQ(log, (Log{"newer before", "newer after 42"}));
  newer->After = [](TMessage& msg) { msg.Result = 7; };
  EXPECT_EQ(Ask(), 7);
}

TEST_F(HookTest, AHookDestroyedWhileItsMessageIsHandledGetsNoAfterStep) {
  THookProbe* older = Hook("older");
  THookProbe* newer = Hook("newer");
  // The older hook deletes the newer one while the newer one is handling the message. The newer
  // one's after step is then skipped, but the older one's still runs. Clearing Before stops the
  // lambda from deleting newer again on a later message.
  older->Before = [&](TMessage&, bool&) {
    delete newer;
    older->Before = nullptr;
  };
  EXPECT_EQ(Ask(), 4);
  EXPECT_EQ(log, (Log{"newer before", "older before", "older after 4"}));
}

TEST_F(HookTest, AnErrorInAHookIsShownAndTheWindowGoesOn) {
  TFakeMessageBoxes boxes;
  THookProbe* hook = Hook("hook");
  hook->Before = [](TMessage&, bool&) { throw Exception("Hook failed"); };
  // The exception is shown in a box with a full stop added, and the result stays 0. Once the
  // throwing step is removed, the chain answers normally.
  EXPECT_EQ(Ask(), 0);
  ASSERT_EQ(boxes.Calls.size(), 1u);
  EXPECT_EQ(boxes.Calls[0].Text, "Hook failed.");
  hook->Before = nullptr;
  EXPECT_EQ(Ask(), 4);
}

TEST_F(HookTest, TheCaptionWatchTellsOfEachNewCaptionTheWindowWasAskedFor) {
  THookProbe* hook = Hook("hook");
  // The count rises only after pending messages are dispatched, and only once a new caption has
  // actually been read. Renaming alone leaves it at 1 until GetWindowText asks again.
  GetWindowText(form.Handle());
  DispatchPendingMessages();
  EXPECT_EQ(hook->CaptionChanges, 1);
  GetWindowText(form.Handle());
  form.SetCaption("Renamed");
  DispatchPendingMessages();
  EXPECT_EQ(hook->CaptionChanges, 1);
  EXPECT_EQ(GetWindowText(form.Handle()), "Renamed");
  DispatchPendingMessages();
  EXPECT_EQ(hook->CaptionChanges, 2);
}

TEST_F(HookTest, HooksFollowTheFormToItsRecreatedWindowInTheirOrder) {
  THookProbe* older = Hook("older");
  THookProbe* newer = Hook("newer");
  const HWND old = form.Handle();
  // Changing the border style recreates the window. Once pending messages run, both hooks are
  // chained onto the new handle in their old order.
  form.SetBorderStyle(bsDialog);
  ASSERT_NE(form.Handle(), old);
  EXPECT_FALSE(IsWindow(old));
  DispatchPendingMessages();
  EXPECT_EQ(older->Recreated, 1);
  EXPECT_EQ(newer->Recreated, 1);
  EXPECT_EQ(newer->OwnerWindow(), form.Handle());
  EXPECT_EQ(Ask(), 4);
  EXPECT_EQ(log, (Log{"newer before", "older before", "older after 4", "newer after 4"}));
}

TEST(Hooks, NeedAWindowedOwner) {
  TComponent owner(nullptr);
  try {
    THookProbe hook(&owner, "hook");
    FAIL() << "a hook was made on a component without a window";
  } catch (const EInvalidOperation& error) {
    // The failed construction adds nothing to the owner's components.
    EXPECT_STREQ(error.what(), "Owner must be TWinControl or its successor!");
  }
  EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST(Hooks, TheUtilityWindowLivesWithTheComponentAndAgreesToEndTheSession) {
  TForm form(nullptr);
  auto* hook = new THookProbe(&form, "hook");
  const HWND utility = hook->UtilityWindow();
  ASSERT_TRUE(IsWindow(utility));
  // The utility window returns 1 to WM_QUERYENDSESSION, agreeing to end the session, and it is
  // destroyed with the hook.
  EXPECT_EQ(SendMessage(utility, WM_QUERYENDSESSION, 0, 0), 1);
  delete hook;
  EXPECT_FALSE(IsWindow(utility));
}
