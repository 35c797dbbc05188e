// Files served to movies: the reserved pseudo-host prefix that stands for the process's
// current directory, and the resource handler that reads what a movie asks for.
#pragma once
#include <windows.h>
#include <objidl.h>

#include <string>

namespace nlx::flash {

// A URL beginning with this prefix (exact letter case) names a file below the current
// directory. The .invalid domain can never belong to a real host.
inline constexpr char16_t kServedFilePrefix[] = u"http://nlx-files.invalid/";

// The file path a URL stands for: current directory + rest for prefixed URLs, the URL
// itself otherwise.
std::u16string servedFilePath(const std::u16string& url);

// The control's resource handler: reads the file into a memory stream and hands it over
// (S_OK), or answers E_FAIL when the file cannot be opened. `reserved` and `form` are
// not used.
HRESULT __stdcall serveExternalResource(const wchar_t* url, IStream** stream, void* reserved, void* form);

}  // namespace nlx::flash
