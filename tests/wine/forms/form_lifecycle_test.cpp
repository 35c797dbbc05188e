// The creation sequence with its movie paths and temporary files, the fade thread,
// closing and release, the modal show and the shake.
#include <gtest/gtest.h>
#include <windows.h>
#include <mmsystem.h>

#include <string>

#include "form_fixtures.h"
#include "nlx/bridge/command_bridge.h"
#include "nlx/runtime/projector_app.h"
#include "test_support.h"

namespace {

using nlx::forms::Form;
using nlx::record::FormDefinition;
using namespace nlx::test;

// The range constructor keeps the zero bytes inside the movie, so the text compares byte for byte
// with what fileBytes() returns and can be handed to writeBytes().
std::string movieText(uint8_t version) {
  const std::vector<uint8_t> movie = tinyMovie(version);
  return std::string(movie.begin(), movie.end());
}

// A timer procedure is a plain function without a context argument, so the form and host reach it
// through these globals. The test must set both before it starts the timer.
Form* modalForm = nullptr;
nlx::forms::FormHost* modalHost = nullptr;
// Runs inside showModal()'s message loop. The timer is killed first so that it acts once, and the
// result is stored before hide() because hiding is what lets showModal() return it.
void CALLBACK hideFromTimer(HWND window, UINT, UINT_PTR id, DWORD) {
  KillTimer(window, id);
  modalHost->setModalResult(u"chosen");
  modalForm->hide();
}

// The application ends while the form is shown modally, as when the modal form's own
// movie asks to exit: the form stays visible.
nlx::test::RecordingHost* endingHost = nullptr;
// Leaves the form alone on purpose: with no hide() here, only applicationEnding() turning true can
// end the modal loop.
void CALLBACK endFromTimer(HWND window, UINT, UINT_PTR id, DWORD) {
  KillTimer(window, id);
  endingHost->setModalResult(u"so far");
  endingHost->ending = true;
}

// Tests keep their forms in local variables, which are destroyed before the fixture's members, so
// the host and the scratch folder outlive each form that refers to them.
class FormLifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    registerFormWindowClass();
    // Two markers, to show that only the first is replaced by the form id. The text before the
    // first one is 20 characters long, which is where the six digits of the id begin.
    const std::string library = std::string("LIBRARY-HEAD formid=!}id}! and !}id}! tail");
    host.library.assign(library.begin(), library.end());
  }

  // Returns the form even when its sequence failed, so that a test can look at what is left. The
  // outcome is in `created`, which the next call overwrites: check it before creating another
  // form.
  std::unique_ptr<Form> create(const FormDefinition& definition, uint32_t id = 0, HWND owner = nullptr) {
    auto form = std::make_unique<Form>(host, id, owner, GetModuleHandleW(nullptr), nullptr);
    created = form->createFormSequence(GetModuleHandleW(nullptr), definition, scratch.path());
    return form;
  }

  RecordingHost host;
  ScratchFolder scratch{u"nlx-lifecycle"};
  bool created = false;
};

// The file number is the form id plus one, while the id written into the library is the id itself,
// padded to six digits: form 12 uses ~diz13 and "000012", form 0 uses ~diz1 and "000000".
TEST_F(FormLifecycle, ScriptVersion2MoviesPlayThroughTheLibraryFileWithTheFormId) {
  FormDefinition definition = basicDefinition();
  definition.setMovie(tinyMovie(6));
  definition.backgroundColor = 0x00112233;
  definition.scaleToWindow = true;
  definition.fixedMovieSize = true;  // a movie from a file is then never scaled
  auto form = create(definition, 12);
  ASSERT_TRUE(created);
  EXPECT_TRUE(form->created());
  EXPECT_EQ(fileBytes(scratch.path() + u"\\~diz13.swf"), "LIBRARY-HEAD formid=000012 and !}id}! tail");
  const std::string data = fileBytes(scratch.path() + u"\\~diz13.dat");
  // An assertion, not an expectation, since the next check indexes into the data. Byte 3 of an SWF
  // header holds the version, so raising 6 to 8 leaves the length unchanged.
  ASSERT_EQ(data.size(), tinyMovie(6).size());
  EXPECT_EQ(data[3], 8);  // stored as version 8
  const auto& record = placeholderOf(*form).record();
  EXPECT_EQ(record.movieUrl, scratch.path() + u"\\~diz13.swf");
  EXPECT_EQ(record.scale, u"NoScale");
  // Red and blue trade places on the way to the control: 0x00112233 in the definition arrives as
  // 0x00332211.
  EXPECT_EQ(record.backgroundColor, 0x00332211);
  // The control gets either a file path or bytes, not both; the test for version 9 checks the
  // opposite case.
  EXPECT_TRUE(record.movieBytes.empty());
  EXPECT_EQ(definition.movieSwfVersion(), 6);  // the definition keeps its movie

  // Version 8 stays 8; the main form uses ~diz1.
  definition.setMovie(tinyMovie(8));
  auto main = create(definition, 0);
  ASSERT_TRUE(created);
  EXPECT_EQ(fileBytes(scratch.path() + u"\\~diz1.swf").substr(20, 6), "000000");
  EXPECT_EQ(fileBytes(scratch.path() + u"\\~diz1.dat"), movieText(8));
}

// The version-9 movie of basicDefinition() is handed over as bytes, so the scratch folder stays
// empty. With the same two scale settings as the file case above, the result here is ExactFit
// instead of NoScale.
TEST_F(FormLifecycle, ScriptVersion3MoviesComeFromMemoryWithTheCurrentDirectoryAsBase) {
  FormDefinition definition = basicDefinition();
  definition.scaleToWindow = true;
  definition.fixedMovieSize = true;  // not looked at for movies from memory
  auto form = create(definition, 3);
  ASSERT_TRUE(created);
  const auto& record = placeholderOf(*form).record();
  EXPECT_EQ(record.base, u"C:\\base");
  EXPECT_EQ(record.movieBytes, tinyMovie(9));
  EXPECT_EQ(record.scale, u"ExactFit");
  EXPECT_TRUE(record.movieUrl.empty());
  EXPECT_TRUE(folderEntries(scratch.path()).empty());
  EXPECT_EQ(form->getTitle(), u"Test form");
  EXPECT_EQ(std::u16string(form->getDefinedTitle()), u"Test form");
  EXPECT_EQ(form->name, u"main");
}

TEST_F(FormLifecycle, FailuresLeaveTheFormUncreated) {
  FormDefinition old = basicDefinition();
  old.setMovie(tinyMovie(7));
  host.library.clear();  // no script library
  auto withoutLibrary = create(old, 1);
  EXPECT_FALSE(created);
  EXPECT_FALSE(withoutLibrary->created());
  EXPECT_TRUE(withoutLibrary->paintReady());  // the windows exist; only the movie is missing

  const std::string noMarker = "library without its marker";
  host.library.assign(noMarker.begin(), noMarker.end());
  // A library that lacks the id marker fails the sequence just as an absent library does.
  auto markerMissing = create(old, 2);
  EXPECT_FALSE(created);

  auto unwritable = std::make_unique<Form>(host, 4, nullptr, GetModuleHandleW(nullptr), nullptr);
  host.library.assign(noMarker.begin(), noMarker.end());
  EXPECT_FALSE(unwritable->createFormSequence(GetModuleHandleW(nullptr), old, scratch.path() + u"\\missing"));

  auto refusing = std::make_unique<Form>(host, 5, nullptr, GetModuleHandleW(nullptr), nullptr);
  // Must precede the sequence, which is what offers the control its base and movie. The version-9
  // movie needs no script library, so the library's state plays no part in this failure.
  placeholderOf(*refusing).setRefusing(true);  // a control that takes no base and no movie
  EXPECT_FALSE(refusing->createFormSequence(GetModuleHandleW(nullptr), basicDefinition(), scratch.path()));
  EXPECT_FALSE(refusing->created());
}

// Variables set before the sequence are held by the form and passed on during it. An empty text
// leaves nothing pending.
TEST_F(FormLifecycle, PendingFlashVarsReachTheControlBeforeTheMovie) {
  Form form(host, 0, nullptr, GetModuleHandleW(nullptr), nullptr);
  form.setFlashVars(u"");
  EXPECT_TRUE(form.pendingFlashVars().empty());
  form.setFlashVars(u"a=x y&b=2");
  ASSERT_TRUE(form.createFormSequence(GetModuleHandleW(nullptr), basicDefinition(), scratch.path()));
  EXPECT_EQ(placeholderOf(form).record().flashVars, u"a=x y&b=2");
  form.setFlashVars(u"c=3");  // with a control it goes there at once
  EXPECT_EQ(placeholderOf(form).record().flashVars, u"c=3");
}

TEST_F(FormLifecycle, FadeInReachesItsTargetInAlphaTimesStepMilliseconds) {
  FormDefinition definition = basicDefinition();
  definition.windowMode = 1;
  definition.alpha = 60;
  definition.fadeStepMs = 10;
  definition.fadeIn = 1;
  // Taken before the form exists, so the measured time covers the whole fade wherever in the
  // sequence it starts.
  const DWORD start = timeGetTime();
  auto form = create(definition);
  ASSERT_TRUE(created);
  while (form->fadeLevel() < 60 && timeGetTime() - start < 5000) pumpMessages(5);
  const DWORD elapsed = timeGetTime() - start;
  EXPECT_EQ(form->fadeLevel(), 60);
  // 60 steps of 10 ms make 600 ms; the lower bound leaves 100 ms of slack for timer grain, the
  // upper one allows for a slow machine.
  EXPECT_GE(elapsed, 500u);  // 60 steps of 10 ms, whatever the pass length
  EXPECT_LE(elapsed, 1500u);
  // The level is the form's own count. Handling further messages before asking the window gives
  // its real alpha time to follow.
  pumpMessages(50);
  BYTE alpha = 0;
  DWORD flags = 0;
  // This call succeeds only for a layered window whose attributes have been set, so it also proves
  // that the fade reached the window.
  ASSERT_TRUE(GetLayeredWindowAttributes(form->formWindow(), nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 60);
}

TEST_F(FormLifecycle, FadeOutHidesTheMainFormAndFinishesTheClose) {
  struct Case {
    const char* what;
    int32_t fadeIn, stepMs;
  };
  // Without a fade-in the level is 0 and the first step ends the fade-out; a step time
  // of 0 completes each fade in its first pass.
  const Case cases[] = {{"fade-in, then out", 1, 2}, {"fade-out only", 0, 10}, {"zero step time", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FormDefinition definition = basicDefinition();
    definition.windowMode = 1;
    definition.visible = true;
    definition.alpha = 40;
    definition.fadeStepMs = c.stepMs;
    definition.fadeIn = c.fadeIn;
    definition.fadeOut = 1;
    auto form = create(definition);
    ASSERT_TRUE(created);
    // Both waiting loops measure from this one start: the fade-in may last until 3 seconds and the
    // close until 5 seconds, after which the checks fail instead of the test hanging.
    const DWORD start = timeGetTime();
    while (c.fadeIn && form->fadeLevel() < 40 && timeGetTime() - start < 3000) pumpMessages(5);
    EXPECT_EQ(form->fadeLevel(), c.fadeIn ? 40 : 0);
    SendMessageW(form->formWindow(), WM_CLOSE, 0, 0);
    // With a fade-out, WM_CLOSE only records the request; the close finishes later, while messages
    // are pumped.
    EXPECT_TRUE(form->closeRequested());
    while (!form->closeFinished() && timeGetTime() - start < 5000) pumpMessages(5);
    EXPECT_TRUE(form->closeFinished());
    pumpMessages(20);
    EXPECT_FALSE(IsWindowVisible(form->formWindow()));
    EXPECT_EQ(form->fadeLevel(), 40);  // back at the target for a later show
  }
}

// The window mode stays at the definition's default, so fadeOut is ignored. The close is complete
// when SendMessageW returns, which is why nothing is pumped before the checks.
TEST_F(FormLifecycle, FadesNeedAlphaOrTransparentMode) {
  FormDefinition definition = basicDefinition();
  definition.visible = true;
  definition.fadeOut = 1;
  definition.fadeStepMs = 1;
  auto form = create(definition);
  ASSERT_TRUE(created);
  SendMessageW(form->formWindow(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(form->closeRequested());
  EXPECT_TRUE(form->closeFinished());
  EXPECT_FALSE(IsWindowVisible(form->formWindow()));
}

TEST_F(FormLifecycle, CloseReleasesOtherFormsAndTheDestructorTheMainForm) {
  auto main = create(basicDefinition(), 0);
  ASSERT_TRUE(created);
  FormDefinition childDefinition = basicDefinition();
  childDefinition.visible = true;
  auto child = create(childDefinition, 7, main->formWindow());
  ASSERT_TRUE(created);
  EXPECT_EQ(GetWindow(child->formWindow(), GW_OWNER), main->formWindow());
  // Kept in a variable because controlWindow() is null after the close, and the old handle is
  // needed to show that the lookup has forgotten it.
  HWND childControl = child->controlWindow();
  EXPECT_EQ(nlx::forms::Form::fromControlWindow(childControl), child.get());
  EXPECT_TRUE(child->fadeThreadRunning());

  // The child is closed before the main form goes: its window is owned by the main window, and
  // Windows destroys owned windows along with their owner.
  child->close();
  EXPECT_EQ(host.unregistered, std::vector<uint32_t>{7});
  EXPECT_EQ(child->formWindow(), nullptr);
  EXPECT_EQ(child->controlWindow(), nullptr);
  EXPECT_FALSE(child->fadeThreadRunning());
  EXPECT_EQ(nlx::forms::Form::fromControlWindow(childControl), nullptr);
  child->close();  // again: nothing left to release

  HWND mainWindow = main->formWindow();
  main.reset();
  EXPECT_FALSE(IsWindow(mainWindow));
  EXPECT_EQ(host.mainWindowsDestroyed, 1);  // the bridge is told only for the main form
}

TEST_F(FormLifecycle, ShowModalReturnsTheModalResultOnceTheFormIsHidden) {
  auto form = create(basicDefinition(), 2);
  ASSERT_TRUE(created);
  // An older result, different from the one the timer sets, so that returning too early with what
  // was already there would show up.
  host.setModalResult(u"left over");
  // A timer hides the form from inside the modal loop, as "exitWithModalResult" does.
  modalForm = form.get();
  modalHost = &host;
  // Started before showModal(), which does not return until the form is hidden; the modal loop
  // itself has to dispatch the timer message.
  SetTimer(form->formWindow(), 1, 30, &hideFromTimer);
  EXPECT_EQ(form->showModal(), u"chosen");
  EXPECT_FALSE(form->isVisible());
}

TEST_F(FormLifecycle, ShowModalEndsWhenTheApplicationEnds) {
  auto form = create(basicDefinition(), 3);
  ASSERT_TRUE(created);
  endingHost = &host;
  SetTimer(form->formWindow(), 1, 30, &endFromTimer);
  EXPECT_EQ(form->showModal(), u"so far");
  EXPECT_TRUE(form->isVisible());
}

TEST_F(FormLifecycle, ShakeEndsWhereItStarted) {
  auto form = create(basicDefinition(), 1);
  ASSERT_TRUE(created);
  const int x = form->getX(), y = form->getY();
  // The count is passed as text: an ordinary number, zero, and something that is no number. The
  // position is compared without pumping messages, so the window must be back by the time shake()
  // returns.
  for (const char16_t* count : {u"2", u"0", u"abc"}) {
    form->shake(count);
    EXPECT_EQ(form->getX(), x);
    EXPECT_EQ(form->getY(), y);
  }
}

TEST_F(FormLifecycle, RunTimeFormsOfTheApplication) {
  nlx::runtime::ProjectorApp app;
  nlx::bridge::CommandBridge& bridge = app.bridge();
  // Comes before the first createForm(), so that the forms made below report to the recording host
  // and not to the application's own.
  app.replaceFormHost(host);
  const std::u16string movie = scratch.path() + u"\\movie.swf";
  ASSERT_TRUE(writeBytes(movie, movieText(10)));
  host.directory = scratch.path();

  ASSERT_TRUE(app.createForm(u"first", u"tool", movie, 10, 20, 160, 90));
  nlx::forms::Form* first = app.forms().all().back();
  EXPECT_EQ(first->id(), 0u);
  EXPECT_EQ(bridge.findFormByName(u"first"), first);
  EXPECT_EQ(first->getTitle(), u"form");  // the caption until a title is set
  EXPECT_TRUE(GetWindowLongW(first->formWindow(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  EXPECT_TRUE(IsWindowVisible(first->formWindow()));

  EXPECT_FALSE(app.createForm(u"first", u"standard", movie, 0, 0, 100, 100));  // name taken: no id used
  EXPECT_FALSE(app.createForm(u"second", u"standard", scratch.path() + u"\\missing.swf", 0, 0, 100, 100));
  ASSERT_TRUE(app.createForm(u"second", u"standard", movie, 0, 0, 100, 100));
  EXPECT_EQ(app.forms().all().back()->id(), 2u);  // id 1 went to the missing file

  // A failed sequence leaves the form neither listed nor registered.
  const std::u16string oldMovie = scratch.path() + u"\\old.swf";
  ASSERT_TRUE(writeBytes(oldMovie, movieText(6)));
  // The version-6 movie cannot play without the library, which makes the sequence fail after the
  // name and file were accepted. The version-10 movie still works further down.
  host.library.clear();
  const size_t listed = app.forms().all().size();
  EXPECT_FALSE(app.createForm(u"third", u"standard", oldMovie, 0, 0, 100, 100));
  EXPECT_EQ(app.forms().all().size(), listed);
  EXPECT_EQ(bridge.findFormByName(u"third"), nullptr);
  // The failed form had taken id 3, so the lookup by id must find nothing as well as the one by
  // name.
  EXPECT_EQ(bridge.findForm(3), nullptr);

  // A closed form's name is free again.
  app.forms().all().back()->close();
  ASSERT_EQ(host.unregistered.size(), 1u);
  EXPECT_EQ(host.unregistered.back(), 2u);
  // RecordingHost only notes the unregistering, so the closed form stays in the application's list
  // until this call removes it and frees its name.
  app.forms().close(2);  // what the runtime's host does
  ASSERT_TRUE(app.createForm(u"second", u"standard", movie, 0, 0, 100, 100));
  // Ids are not reused: 0 was "first", 1 the missing file, 2 the closed "second", 3 the failed
  // "third", so the new form gets 4.
  EXPECT_EQ(app.forms().all().back()->id(), 4u);

  app.deleteAllForms();
  EXPECT_TRUE(app.forms().empty());
  EXPECT_EQ(bridge.findFormByName(u"first"), nullptr);
}

}  // namespace
