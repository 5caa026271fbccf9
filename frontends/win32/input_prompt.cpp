#include "frontends/win32/input_prompt.h"

#include <tuple>
#include <vector>

namespace kestrane::win32 {
namespace {

constexpr int kMessageId = 100;
constexpr int kAnswerId = 101;

// Class atoms of the predefined controls in a dialog template.
constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kEditAtom = 0x0081;
constexpr WORD kStaticAtom = 0x0082;

// A dialog template built in memory: the header, then each item aligned to a DWORD.
class Template {
 public:
  // `items` must equal the number of Item calls that follow, since the system reads that many
  // entries.
  Template(DWORD style, short width, short height, int items) {
    Dword(style);
    Dword(0);  // extended style
    Word(static_cast<WORD>(items));
    Short(0), Short(0), Short(width), Short(height);
    Word(0);    // no menu
    Word(0);    // the standard dialog class
    Text(L"");  // the title comes with WM_INITDIALOG
    Word(8);    // DS_SETFONT: point size and face
    Text(L"MS Shell Dlg");
  }

  void Item(DWORD style, short x, short y, short width, short height, int id, WORD atom,
            const wchar_t* text = L"") {
    while (words_.size() % 2 != 0) Word(0);
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    Short(x), Short(y), Short(width), Short(height);
    Word(static_cast<WORD>(id));
    Word(0xFFFF);
    Word(atom);
    Text(text);
    Word(0);  // no creation data
  }

  // The pointer holds only until the next Item call, which may move the buffer.
  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void Word(WORD w) { words_.push_back(w); }
  void Short(short s) { words_.push_back(static_cast<WORD>(s)); }
  void Dword(DWORD d) {
    Word(LOWORD(d));
    Word(HIWORD(d));
  }
  void Text(const wchar_t* text) {
    for (; *text != L'\0'; ++text) Word(static_cast<WORD>(*text));
    Word(0);
  }

  std::vector<WORD> words_;
};

// The program's icon (resource 1, as on its windows) in the title bar and the task switcher,
// each at the size the system shows it.
void ShowProgramIcon(HWND dialog) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  for (const auto& [which, cx, cy] : {std::tuple{ICON_BIG, SM_CXICON, SM_CYICON},
                                      std::tuple{ICON_SMALL, SM_CXSMICON, SM_CYSMICON}}) {
    HANDLE icon = LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(cx),
                             GetSystemMetrics(cy), LR_SHARED);
    if (icon != nullptr) SendMessageW(dialog, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
  }
}

// Posted by the prompt to itself once it is shown; the timer repeats it while a window manager
// may still be placing the new window (under wine, an X window manager places a window that
// did not take the focus itself beneath the focused one, when it gets to it).
constexpr UINT kComeToFront = WM_APP + 1;
constexpr UINT_PTR kFrontTimer = 1;
constexpr UINT kFrontTimerMs = 100;
// Three seconds: a loaded machine's window manager may place the window that late.
constexpr int kFrontTurns = 30;

// The program may have put another program's window in front (the editor it types a report
// into): the prompt takes the foreground back from it and stands above it. Windows lets the
// program do so while the foreground is the one it gave away, through the foreground window's
// input queue joined to its own.
void ComeToFront(HWND dialog) {
  HWND front = GetForegroundWindow();
  const DWORD self = GetCurrentThreadId();
  const DWORD other = front != nullptr ? GetWindowThreadProcessId(front, nullptr) : 0;
  const bool attached = other != 0 && other != self && AttachThreadInput(self, other, TRUE);
  BringWindowToTop(dialog);
  SetForegroundWindow(dialog);
  if (attached) AttachThreadInput(self, other, FALSE);
  // Above the other program's window also where the window manager keeps a window that did
  // not take the focus itself below the focused one (as X window managers do under wine): set
  // above all windows for a moment, then among them again, at the top.
  SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetWindowPos(dialog, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

struct Prompt {
  const std::wstring& title;
  const std::wstring& message;
  const std::wstring& answer;
  std::wstring typed;
  int frontTurns = 0;
};

INT_PTR CALLBACK PromptProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* prompt = reinterpret_cast<Prompt*>(lParam);
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      SetWindowTextW(dialog, prompt->title.c_str());
      ShowProgramIcon(dialog);
      SetDlgItemTextW(dialog, kMessageId, WithCrLf(prompt->message).c_str());
      SetDlgItemTextW(dialog, kAnswerId, prompt->answer.c_str());
      HWND field = GetDlgItem(dialog, kAnswerId);
      SendMessageW(field, EM_SETSEL, 0, -1);
      SetFocus(field);
      PostMessageW(dialog, kComeToFront, 0, 0);
      SetTimer(dialog, kFrontTimer, kFrontTimerMs, nullptr);
      return FALSE;  // the focus is set
    }
    case kComeToFront:
      ComeToFront(dialog);
      return TRUE;
    case WM_TIMER: {
      if (wParam != kFrontTimer) return FALSE;
      auto* prompt = reinterpret_cast<Prompt*>(GetWindowLongPtrW(dialog, DWLP_USER));
      if (++prompt->frontTurns >= kFrontTurns) KillTimer(dialog, kFrontTimer);
      ComeToFront(dialog);
      return TRUE;
    }
    case WM_COMMAND: {
      auto* prompt = reinterpret_cast<Prompt*>(GetWindowLongPtrW(dialog, DWLP_USER));
      if (LOWORD(wParam) == IDOK) {
        prompt->typed = TitleOf(GetDlgItem(dialog, kAnswerId));
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

std::optional<std::wstring> RunInputPrompt(HWND owner, const std::wstring& title,
                                           const std::wstring& message,
                                           const std::wstring& answer) {
  // Dialog units: the message on the left with OK and Cancel beside it, the field below.
  Template dialog(DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 250,
                  84, 4);
  dialog.Item(SS_LEFT | SS_NOPREFIX, 7, 7, 178, 48, kMessageId, kStaticAtom);
  dialog.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 193, 7, 50, 14, IDOK, kButtonAtom, L"OK");
  dialog.Item(BS_PUSHBUTTON | WS_TABSTOP, 193, 25, 50, 14, IDCANCEL, kButtonAtom, L"Cancel");
  dialog.Item(ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 62, 236, 13, kAnswerId,
              kEditAtom);
  Prompt prompt{title, message, answer, {}};
  const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.get(), owner,
                                                 PromptProc, reinterpret_cast<LPARAM>(&prompt));
  if (result != IDOK) return std::nullopt;
  return prompt.typed;
}

}  // namespace kestrane::win32
