#include "nlx/application/desktop_actions.h"

#include <commdlg.h>
#include <sapi.h>
#include <shellapi.h>

#include "nlx/application/application_texts.h"

namespace nlx::application {
namespace {

const wchar_t* wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

// The SAPI 5 voice object and its interface, named here so nothing links a GUID library.
constexpr CLSID kSpeechVoiceClass = {0x96749377, 0x3391, 0x11D2, {0x9E, 0xE3, 0x00, 0xC0, 0x4F, 0x79, 0x73, 0x96}};
constexpr IID kSpeechVoiceInterface = {0x6C44DF74, 0x72B9, 0x4992, {0xA1, 0xEC, 0xEF, 0x99, 0x6E, 0x04, 0x22, 0xD4}};

// The packed 32-bit layout the print dialog expects.
static_assert(sizeof(PRINTDLGW) == 66 && sizeof(DOCINFOW) == 20);

// The print dialog's library is loaded by the first print, not at start: it costs Wine
// several megabytes of resident memory that most projectors never use.
using PrintDialogFunction = BOOL(WINAPI*)(PRINTDLGW*);
PrintDialogFunction printDialog() {
  static const PrintDialogFunction function = [] {
    HMODULE library = LoadLibraryExW(L"comdlg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return library ? reinterpret_cast<PrintDialogFunction>(GetProcAddress(library, "PrintDlgW")) : nullptr;
  }();
  return function;
}

}  // namespace

void speakText(const std::u16string& text) {
  // The command may arrive on a thread that never set up COM; balance only our own call.
  const HRESULT comState = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ISpVoice* voice = nullptr;
  if (SUCCEEDED(CoCreateInstance(kSpeechVoiceClass, nullptr, CLSCTX_ALL, kSpeechVoiceInterface,
                                 reinterpret_cast<void**>(&voice))) &&
      voice != nullptr) {
    voice->Speak(wide(text), 0, nullptr);  // flags 0: returns when the speech has ended
    voice->Release();
  }
  if (SUCCEEDED(comState)) CoUninitialize();
}

void printText(const std::u16string& text, bool showDialog, HWND owner, HINSTANCE instance,
               const std::u16string& documentName) {
  PRINTDLGW dialog = {};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner;
  dialog.hInstance = instance;
  dialog.nCopies = 1;
  dialog.Flags = showDialog ? PD_RETURNDC : (PD_RETURNDC | PD_RETURNDEFAULT);
  const PrintDialogFunction showPrintDialog = printDialog();
  if (showPrintDialog == nullptr || !showPrintDialog(&dialog)) return;
  // Only the device context is used; the dialog's settings blocks are ours to free.
  if (dialog.hDevMode != nullptr) GlobalFree(dialog.hDevMode);
  if (dialog.hDevNames != nullptr) GlobalFree(dialog.hDevNames);
  HDC printer = dialog.hDC;
  if (printer == nullptr) return;

  DOCINFOW document = {};
  document.cbSize = sizeof(document);
  document.lpszDocName = wide(documentName);

  SelectObject(printer, GetStockObject(ANSI_FIXED_FONT));
  SetMapMode(printer, MM_TEXT);
  TEXTMETRICW metrics = {};
  GetTextMetricsW(printer, &metrics);
  const int lineHeight = metrics.tmHeight;

  if (StartDocW(printer, &document) > 0) {
    StartPage(printer);
    SetViewportOrgEx(printer, 80, 100, nullptr);
    const std::vector<std::u16string> lines = printedLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
      TextOutW(printer, 2, static_cast<int>(i + 1) * lineHeight, wide(lines[i]), static_cast<int>(lines[i].size()));
    }
    EndPage(printer);
    EndDoc(printer);
  }
  DeleteDC(printer);
}

std::u16string modulePath(HMODULE module) {
  // Grow the buffer until the path fits: GetModuleFileNameW truncates silently.
  std::u16string buffer(MAX_PATH, u'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(module, reinterpret_cast<wchar_t*>(buffer.data()), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      return buffer;
    }
    if (buffer.size() >= 32768) return {};
    buffer.resize(buffer.size() * 2);
  }
}

std::vector<std::u16string> commandLineArguments() {
  std::vector<std::u16string> arguments;
  int count = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
  if (argv == nullptr) return arguments;
  for (int i = 0; i < count; ++i) arguments.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
  LocalFree(argv);
  return arguments;
}

void appendEnvironmentVariable(const std::u16string& name, std::u16string& out) {
  wchar_t small[256];
  const DWORD first = GetEnvironmentVariableW(wide(name), small, 256);
  if (first == 0) return;
  if (first < 256) {
    out.append(reinterpret_cast<const char16_t*>(small), first);
    return;
  }
  out.append(environmentVariable(name));
}

std::u16string environmentVariable(const std::u16string& name) {
  // Most values fit a small buffer on the stack; longer ones are read into a string of
  // the size the first read reports.
  wchar_t small[256];
  const DWORD first = GetEnvironmentVariableW(wide(name), small, 256);
  if (first == 0) return {};
  if (first < 256) return std::u16string(reinterpret_cast<const char16_t*>(small), first);
  std::u16string value(first, u'\0');
  for (;;) {
    const DWORD length =
        GetEnvironmentVariableW(wide(name), reinterpret_cast<wchar_t*>(value.data()), static_cast<DWORD>(value.size()));
    if (length == 0) return {};
    if (length < value.size()) {
      value.resize(length);
      return value;
    }
    value.resize(length);  // the needed size, terminator included
  }
}

}  // namespace nlx::application
