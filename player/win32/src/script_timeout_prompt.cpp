#include "script_timeout_prompt.h"

#include <string>

namespace nlx::control {

namespace {

int hexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

std::wstring windowTitle(HWND window) {
  wchar_t title[256] = {};
  if (window) GetWindowTextW(window, title, 256);
  return title;
}

}  // namespace

std::u16string movieNameForQuestion(const std::u16string& movieUrl) {
  std::u16string path = movieUrl.substr(0, movieUrl.find_first_of(u"?#"));
  size_t slash = path.find_last_of(u"/\\");
  std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
  // Single bytes only: a movie's file URL escapes spaces and the like.
  std::u16string decoded;
  for (size_t i = 0; i < name.size(); ++i) {
    int high = i + 2 < name.size() && name[i] == u'%' ? hexDigit(name[i + 1]) : -1;
    int low = high >= 0 ? hexDigit(name[i + 2]) : -1;
    if (high >= 0 && low >= 0 && high < 8) {
      decoded += static_cast<char16_t>(high * 16 + low);
      i += 2;
    } else {
      decoded += name[i];
    }
  }
  // The projector plays its movies from temporary files whose names mean nothing to the
  // user: only a movie file's own name is shown.
  if (decoded.size() <= 4) return u"";
  std::u16string extension = decoded.substr(decoded.size() - 4);
  for (char16_t& c : extension)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return extension == u".swf" ? decoded : u"";
}

bool askToStopScript(HWND control, const std::u16string& movieUrl) {
  HWND owner = GetAncestor(control, GA_ROOT);
  std::wstring title = windowTitle(owner);
  std::u16string name = movieNameForQuestion(movieUrl);
  std::wstring movie = name.empty() ? title : std::wstring(name.begin(), name.end());
  std::wstring message = L"A script in the movie \"" + movie +
                         L"\" is taking a long time and may make the program stop responding.\n\n"
                         L"Do you want to stop the script?";
  std::wstring caption = title.empty() ? L"Script running slowly" : title + L" - Script running slowly";
  int answer = MessageBoxW(owner, message.c_str(), caption.c_str(), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON1);
  return answer != IDNO;
}

}  // namespace nlx::control
