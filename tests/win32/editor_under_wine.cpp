// The Windows editor port against the system's Notepad (wine's, on the Linux build machines).
// First the port alone: starting Notepad, activating it by its titles, typing report-like batches
// into it and reading the document back. Then the calculator's own paste procedure through the
// port: "Paste to Notepad" clicked twice, the editor closed, clicked again. The steps of that run
// and what Notepad and the calculator showed are written as a kestrane-script scenario
// (SCENARIO_OUT), whose expectations the simulated editor of kestrane-script must meet.
// Prints one line per check; exits 0 when all held, 1 otherwise.
// Usage: editor_under_wine.exe SCENARIO_OUT
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/editors/win32/win32_editor.h"
#include "frontends/editors/win32/window_probe.h"
#include "frontends/script/script_line.h"
#include "platform/disk_files.h"
#include "platform/ports.h"
#include "report/keystrokes.h"
#include "window/calc_state.h"
#include "window/kestrane_app.h"

namespace {

using kestrane::keys::Literal;
namespace win32 = kestrane::win32;

constexpr std::string_view kNewDocument = "Untitled - Notepad";
constexpr std::string_view kOtherTitle = "Notepad - (Untitled)";
constexpr std::string_view kCalculatorCaption =
    "Kestrane - Three Conductors in Cable or Conduit  - AC - 60Hz";

int failures = 0;

void Check(bool held, std::string_view what) {
  std::printf("%s %.*s\n", held ? "ok  " : "FAIL", static_cast<int>(what.size()), what.data());
  std::fflush(stdout);
  if (!held) ++failures;
}

void CheckText(const std::optional<std::string>& got, std::string_view expected,
               std::string_view what) {
  const bool held = got && *got == expected;
  Check(held, what);
  if (!held) {
    std::printf("  expected: \"%.*s\"\n  got:      \"%s\"\n", static_cast<int>(expected.size()),
                expected.data(), got ? got->c_str() : "(no document)");
  }
}

// Waits (by the port's own pause) until a window of that title is shown, for as long as a
// loaded machine may need.
bool WaitForWindow(kestrane::Editor& editor, std::string_view title) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  do {
    if (win32::WindowExists(title)) return true;
    editor.PauseBeforeRetry();
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The batches: a header, a block whose phrases delete line breaks, a caret sent home, a second
// block with non-ASCII characters and movement keys. Texts from the user go in literally.
std::vector<std::string> Batches() {
  const std::string equals(66, '='), hyphens(66, '-');
  return {
      "^{END}{ENTER}",
      "Voltage Drop Calculations for " + Literal("Job +^%~(){}[] #7") + "{ENTER}",
      "Date: 01/02/2026{ENTER}",
      equals + "{ENTER}",
      "^{END}{ENTER}",
      "^{END}Feeder - " + Literal("F(1)+%") + "{ENTER}",
      "^{END}{BS}    NOTE! Current over 80 percent of the wire ampacity {ENTER}"
      "Voltage = 480 V, 3 Phase, I = 10 Ampers{ENTER}"
      "For 10 FT long, single run of #  14 AWG Copper, Rated 90°C. {ENTER}"
      "For 3 Wires - ½\" {ENTER}{BS} {ENTER}" +
          hyphens + "{ENTER}^{END}",
      "^{HOME}",
      "^{END}{ENTER}",
      "^{END}Feeder - 02{ENTER}",
      "^{END}Voltage Drop = 0.54 Volt, = 0.26 percentx{BS} of the supply voltage.{ENTER}",
      Literal("two\nlines") + "{ENTER}",
      "ab{LEFT}{LEFT}X{END}Y 1½ ¾ \xF0\x9D\x9C\x8B{ENTER}",  // U+1D70B, beyond 16 bits
  };
}

// What the batches make of an empty document, worked out line by line.
std::string ExpectedDocument() {
  const std::string equals(66, '='), hyphens(66, '-');
  return "\n"
         "Voltage Drop Calculations for Job +^%~(){}[] #7\n"
         "Date: 01/02/2026\n" +
         equals +
         "\n"
         "\n"
         "Feeder - F(1)+%    NOTE! Current over 80 percent of the wire ampacity \n"
         "Voltage = 480 V, 3 Phase, I = 10 Ampers\n"
         "For 10 FT long, single run of #  14 AWG Copper, Rated 90°C. \n"
         "For 3 Wires - ½\"  \n" +
         hyphens +
         "\n"
         "\n"
         "Feeder - 02\n"
         "Voltage Drop = 0.54 Volt, = 0.26 percent of the supply voltage.\n"
         "two\n"
         "lines\n"
         "XabY 1½ ¾ \xF0\x9D\x9C\x8B\n";
}

void PortAgainstNotepad(const win32::TitledWindow& calculator) {
  std::puts("-- the editor port against Notepad");
  win32::Win32Editor editor;
  Check(editor.Activate(kCalculatorCaption), "the calculator's window is activated by its caption");

  auto begin = std::chrono::steady_clock::now();
  Check(editor.Start("notepad"), "Start(\"notepad\")");
  Check(WaitForWindow(editor, kNewDocument), "Notepad's window comes up as \"Untitled - Notepad\"");
  std::printf("     (window up after %.2f s)\n", Seconds(begin));
  Check(calculator.IsForeground(), "the started editor has not taken the foreground");

  Check(!editor.Activate(kOtherTitle), "no window is titled \"Notepad - (Untitled)\"");
  Check(!editor.Activate("Untitled - Notepad - 2"), "a title longer than the window's fails");
  Check(!editor.Activate("No window has this title 5c1e"), "a title nobody has fails");
  Check(editor.Activate("Untitled - Note"), "the beginning of the title activates it");
  Check(win32::ForegroundTitle() == kNewDocument, "Notepad is the foreground window");
  Check(editor.Activate(kCalculatorCaption) && calculator.IsForeground(),
        "the calculator's window comes back");
  Check(editor.Activate(kNewDocument), "the exact title activates Notepad");
  Check(win32::ForegroundTitle() == kNewDocument, "Notepad is the foreground window again");

  Check(editor.Send(""), "the empty string is sent");
  Check(!editor.Send("{NOPE}"), "an unknown key name is refused");
  Check(!editor.Send("ab{"), "an unclosed brace is refused");
  CheckText(win32::EditorDocument(kNewDocument), "", "refused strings typed nothing");
  // Another window comes to the front (here by a second port): the keys meant for Notepad are
  // not typed into it.
  win32::Win32Editor other;
  Check(other.Activate(kCalculatorCaption) && calculator.IsForeground(),
        "another window comes to the front");
  Check(!editor.Send("x"), "keys are not sent to a window that was not activated");
  Check(editor.Activate(kNewDocument), "Notepad is activated again");
  CheckText(win32::EditorDocument(kNewDocument), "", "nothing was typed anywhere");

  kestrane::keys::Document reference;
  begin = std::chrono::steady_clock::now();
  int batch = 0;
  for (const std::string& keys : Batches()) {
    ++batch;
    const auto start = std::chrono::steady_clock::now();
    const bool sent = editor.Send(keys);
    Check(sent, "batch " + std::to_string(batch) + " is typed (" +
                    std::to_string(static_cast<int>(Seconds(start) * 1000)) +
                    " ms): " + keys.substr(0, 40));
    reference.Apply(*kestrane::keys::Parse(keys));
  }
  std::printf("     (%d batches typed in %.2f s)\n", batch, Seconds(begin));
  const std::optional<std::string> document = win32::EditorDocument(kNewDocument);
  CheckText(document, ExpectedDocument(), "Notepad holds the document worked out by hand");
  CheckText(document, reference.Text(), "Notepad holds what keys::Document makes of the batches");

  // A selection the user made: the next key that changes the text replaces it; a backspace
  // deletes just the selection.
  Check(editor.Send("^{END}hello"), "a word is typed at the end");
  Check(win32::SelectBeforeEnd(kNewDocument, 4, 3), "the user selects its \"ell\"");
  Check(editor.Send("J"), "a character is typed over the selection");
  Check(win32::SelectBeforeEnd(kNewDocument, 3, 2), "the user selects \"hJ\"");
  Check(editor.Send("{BS}"), "a backspace is pressed on the selection");
  CheckText(win32::EditorDocument(kNewDocument), ExpectedDocument() + "o",
            "the selection was replaced, then deleted");

  // Ended at once here; the paste run below closes its Notepad as a user would.
  editor.EndStartedPrograms();
  Check(!win32::WindowExists(kNewDocument), "the ended Notepad's window is gone");
  Check(!editor.Activate(kNewDocument), "an ended Notepad cannot be activated");
}

// ---- the paste procedure through the port ----

// Prompts take the queued answers in order, else their default answers; message boxes close at
// once with OK. Everything is recorded, as kestrane-script's dialogs do.
class AnsweringDialogs final : public kestrane::Dialogs {
 public:
  struct Prompt {
    std::string message, title, defaultAnswer, answer;
  };
  struct Message {
    std::string text, title;
    int style = 0;
  };

  void MessageBox(std::string_view text, int style, std::string_view title) override {
    messages.push_back({std::string(text), std::string(title), style});
  }
  std::string InputBox(std::string_view message, std::string_view title,
                       std::string_view defaultAnswer) override {
    std::string answer(defaultAnswer);
    if (!answers.empty()) {
      answer = answers.front();
      answers.pop_front();
    }
    prompts.push_back(
        {std::string(message), std::string(title), std::string(defaultAnswer), answer});
    return answer;
  }
  void Beep() override {}
  // This run saves no report.
  std::optional<std::string> SaveFileName(std::string_view, std::string_view) override {
    return std::nullopt;
  }

  std::deque<std::string> answers;
  std::vector<Prompt> prompts;
  std::vector<Message> messages;
};

class FixedSystem final : public kestrane::System {
 public:
  FixedSystem(std::string date, std::filesystem::path programDir)
      : date_(std::move(date)), programDir_(std::move(programDir)) {}
  std::string ShortDate() override { return date_; }
  kestrane::ScreenSize Screen() override { return {28800, 16200}; }  // kestrane-script's
  std::string ProgramDir() override { return programDir_.string(); }
  std::string UserConfigDir() override { return (programDir_ / "user").string(); }
  void SetClipboard(std::string_view text) override { clipboard = std::string(text); }

  std::string clipboard;

 private:
  std::string date_;
  std::filesystem::path programDir_;
};

// The port, counting the editors it started.
class CountingEditor final : public kestrane::Editor {
 public:
  explicit CountingEditor(kestrane::Editor& editor) : editor_(editor) {}
  bool Start(std::string_view command) override {
    const bool started = editor_.Start(command);
    started_ += started ? 1 : 0;
    return started;
  }
  bool Activate(std::string_view title) override { return editor_.Activate(title); }
  bool Send(std::string_view keys) override { return editor_.Send(keys); }
  void PauseBeforeRetry() override { editor_.PauseBeforeRetry(); }
  int started() const { return started_; }

 private:
  kestrane::Editor& editor_;
  int started_ = 0;
};

// A quoted text of a scenario line.
std::string Quoted(std::string_view text) {
  return kestrane::script::QuoteWord(text);
}

// The calculator with the Windows editor port; each step is done and written as the scenario
// line that does the same in kestrane-script.
class PasteRun {
 public:
  PasteRun(kestrane::Platform& platform, std::string& scenario)
      : app_(platform), scenario_(scenario) {
    app_.Start();
  }
  void Tick() {
    app_.model().Tick();
    scenario_ += "tick\n";
  }
  void Answer(std::string_view answer, AnsweringDialogs& dialogs) {
    dialogs.answers.emplace_back(answer);
    scenario_ += "answer " + Quoted(answer) + "\n";
  }
  void Text(std::string_view control, std::string_view text) {
    app_.model().UserReplaceText(app_.model()["Dizav"][control], text);
    scenario_ += "text " + std::string(control) + " " + Quoted(text) + "\n";
  }
  void Click(std::string_view control) {
    const auto begin = std::chrono::steady_clock::now();
    app_.model().UserClick(app_.model()["Dizav"][control]);
    scenario_ += "click " + std::string(control) + "\n";
    std::printf("     (click %.*s took %.2f s)\n", static_cast<int>(control.size()), control.data(),
                Seconds(begin));
  }
  void CloseEditor() {
    Check(win32::CloseEditorWindow(kNewDocument, 10000), "the user closes Notepad");
    scenario_ += "editor close\n";
  }
  void Expect(std::string_view path, std::string_view value) {
    scenario_ += "expect " + std::string(path) + " " + std::string(value) + "\n";
  }
  kestrane::KestraneApp& app() { return app_; }

 private:
  kestrane::KestraneApp app_;
  std::string& scenario_;
};

void PasteProcedure(const char* scenarioPath) {
  // (The calculator's window, whose caption the paste activates, is the one shown by main.)
  std::puts("-- the paste procedure through the port");
  const std::string config = "\"CEC\",0,24,7,.1\r\n";
  const std::string date = "15/03/2026";
  std::random_device random;
  const std::filesystem::path programDir =
      std::filesystem::temp_directory_path() / ("kestrane-wine-" + std::to_string(random()));
  std::filesystem::create_directories(programDir);
  Check(kestrane::WriteWholeFile(programDir / "KT32.ini", config), "the configuration is written");

  win32::Win32Editor notepad;
  CountingEditor editor(notepad);
  AnsweringDialogs dialogs;
  FixedSystem system(date, programDir);
  kestrane::DiskFiles files;
  kestrane::Platform platform{dialogs, system, files, editor};
  std::string scenario = "# Written by editor_under_wine.exe from a run against Notepad.\n";
  scenario += "config " + Quoted(config) + "\ndate " + Quoted(date) + "\n";

  std::vector<std::string> documents;
  {
    PasteRun run(platform, scenario);
    run.Tick();
    // A job name with every reserved character, the feeder name by its default.
    run.Answer("Job +^%~(){}[] ½", dialogs);
    run.Click("CmdPrint");
    run.Text("A", "12");
    run.Tick();
    run.Answer("F(2) 90°C", dialogs);
    run.Click("CmdPrint");
    documents.push_back(win32::EditorDocument(kNewDocument).value_or("(no document)"));
    run.CloseEditor();
    // The feeder name by its default, a new job name for the new document.
    run.Answer("F(2) 90°C", dialogs);
    run.Answer("Job 2", dialogs);
    run.Click("CmdPrint");
    documents.push_back(win32::EditorDocument(kNewDocument).value_or("(no document)"));

    Check(run.app().state().EditorTitle1 == kNewDocument,
          "the first activation, by \"Notepad - (Untitled)\", failed and switched the title");
    Check(editor.started() == 2, "two editors were started, the second by the recovery");
    Check(dialogs.messages.empty(), "no message box came up");
    Check(documents[0].find("Feeder - F(2) 90°C\n") != std::string::npos,
          "the first Notepad holds the second block");
    Check(documents[1].starts_with("\nVoltage Drop Calculations for Job 2 Date: 15/03/2026\n"),
          "the second Notepad begins with the short header");

    // What the run showed, for kestrane-script to meet.
    run.Expect("editors.length", std::to_string(editor.started()));
    for (std::size_t i = 0; i < documents.size(); ++i) {
      const std::string at = "editors." + std::to_string(i);
      run.Expect(at + ".open", i + 1 < documents.size() ? "false" : "true");
      run.Expect(at + ".text", Quoted(documents[i]));
    }
    run.Expect("prompts.length", std::to_string(dialogs.prompts.size()));
    for (std::size_t i = 0; i < dialogs.prompts.size(); ++i) {
      const std::string at = "prompts." + std::to_string(i);
      const AnsweringDialogs::Prompt& p = dialogs.prompts[i];
      run.Expect(at + ".message", Quoted(p.message));
      run.Expect(at + ".title", Quoted(p.title));
      run.Expect(at + ".default", Quoted(p.defaultAnswer));
      run.Expect(at + ".answer", Quoted(p.answer));
    }
    run.Expect("messages.length", std::to_string(dialogs.messages.size()));
    const kestrane::CalcState& state = run.app().state();
    run.Expect("state.FeederCount", std::to_string(state.FeederCount));
    run.Expect("state.JobName", Quoted(state.JobName));
    run.Expect("state.FeederNumber", Quoted(state.FeederNumber));
    run.Expect("state.EditorTitle1", Quoted(state.EditorTitle1));
    kestrane::Form& calculator = run.app().model()["Dizav"];
    run.Expect("CmdPrint.caption", Quoted(calculator["CmdPrint"].caption()));
    run.Expect("CmdPrint.enabled", calculator["CmdPrint"].enabled() ? "true" : "false");
    run.Expect("FeedNo.text", Quoted(calculator["FeedNo"].text()));
  }
  notepad.EndStartedPrograms();

  std::ofstream out(scenarioPath, std::ios::binary);
  out << scenario;
  out.close();
  Check(out.good(), std::string("the scenario is written to ") + scenarioPath);
  std::error_code ignored;
  std::filesystem::remove_all(programDir, ignored);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: editor_under_wine.exe SCENARIO_OUT\n", stderr);
    return 2;
  }
  // The calculator's own window (a stand-in with its caption), shown once: a window takes wine
  // about 2 s to go without a window manager.
  const win32::TitledWindow calculator(kCalculatorCaption);
  Check(calculator.valid(), "a window with the calculator's caption is shown");
  PortAgainstNotepad(calculator);
  PasteProcedure(argv[1]);
  std::printf("%s: %d failed\n", failures == 0 ? "PASSED" : "FAILED", failures);
  return failures == 0 ? 0 : 1;
}
